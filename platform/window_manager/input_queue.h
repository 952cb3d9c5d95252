// The input queue: key, button and pointer messages in arrival order, in fixed storage.
// When it is full the oldest input gives way, a whole press at a time, so that what it
// holds is always the newest input, in order.
#pragma once

#include "platform/window.h"
#include "window_manager/ring.h"

namespace plat {

class InputQueue {
 public:
  // Queues a message; false when older input had to go to make room for it.
  bool push(const Message& m);

  bool empty();
  Message& front();
  // Removes the front message: the program has taken it.
  void pop();
  // The message queued last, when it is still queued (a pointer move coalesces into it).
  Message* last();

 private:
  // A press and its release share a slot: a key's code, or a button.
  static constexpr int key_slots = 64;
  static constexpr int slots = key_slots + 3;

  // Releases whose press was dropped go before anything else is looked at.
  void settle();
  // The oldest input goes to make room.
  void drop_oldest();

  Ring<Message, input_queue_capacity> events_;
  // Releases of presses the program has taken, pushed out of events_ by newer input:
  // older than everything in events_, so retrieved first. At most one per slot unless
  // a backend reports releases without presses.
  Ring<Message, slots> releases_;
  // The next release of this slot belongs to a press that was dropped (unless a press
  // of the same slot comes first: a repeat, whose release it then is).
  bool dropped_press_[slots] = {};
};

}  // namespace plat
