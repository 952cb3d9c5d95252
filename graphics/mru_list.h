// A most-recently-used list of handles, each kept with the key it was made for, in a
// fixed number of nodes that live inside the list: nothing is ever allocated or freed.
#pragma once

namespace bgi {

struct MruLink {
  MruLink* next;
  MruLink* prev;
};

// The list itself is the head of a ring: its next is the most recently used node and
// its prev the least; an empty list points back at itself. Nodes not yet used wait on
// the free chain, linked through next, the last one ending it. A node leaves the free
// chain once and from then on only moves within the list.
template <typename Key, typename Handle, int capacity>
struct MruList : MruLink {
  struct Node : MruLink, Key {
    Handle* handle;
  };

  Node* free;
  Node nodes[capacity];

  // The starting state: an empty list and every node on the free chain in order. A
  // list with static storage and constinit is built by the compiler, not by code.
  constexpr MruList() : MruLink{nullptr, nullptr}, free(&nodes[0]), nodes{} {
    next = prev = this;
    for (int i = 0; i + 1 < capacity; ++i) nodes[i].next = &nodes[i + 1];
  }

  // The node that keeps `key`, moved to the front; nullptr when none does.
  Node* find(const Key& key) {
    // The front (the one used last) needs no moving.
    if (next != this && static_cast<const Key&>(*static_cast<Node*>(next)) == key)
      return static_cast<Node*>(next);
    for (MruLink* link = next; link != this; link = link->next) {
      Node* node = static_cast<Node*>(link);
      if (!(static_cast<const Key&>(*node) == key)) continue;
      unlink(node);
      pushfront(node);
      return node;
    }
    return nullptr;
  }

  // Keeps `handle` for `key` at the front, in the first free node or, when there is
  // none, in the least recently used node, which is unlinked and whose handle goes to
  // release(handle) before the node is reused.
  template <typename Release>
  void keep(const Key& key, Handle* handle, Release&& release) {
    Node* node = free;
    if (node != nullptr) {
      free = static_cast<Node*>(node->next);
    } else {
      node = static_cast<Node*>(prev);
      unlink(node);
      release(node->handle);
    }
    static_cast<Key&>(*node) = key;
    node->handle = handle;
    pushfront(node);
  }

 private:
  static void unlink(MruLink* node) {
    node->prev->next = node->next;
    node->next->prev = node->prev;
  }

  void pushfront(MruLink* node) {
    node->next = next;
    node->prev = this;
    next->prev = node;
    next = node;
  }
};

}  // namespace bgi
