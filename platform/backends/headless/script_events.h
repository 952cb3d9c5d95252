// The events that a script's input lines stand for: each key of a `key`/`keys` line a
// press and a release, a pointer line its motion or its button's presses and releases.
// Shared by every backend that runs scripts, so that a line means the same everywhere.
#pragma once

#include "backend.h"
#include "script.h"

namespace plat::backend::script {

template <typename Emit>
void events_of(const Keys& command, Emit&& emit) {
  for (const Stroke& stroke : command.strokes) {
    Event event;
    event.key = stroke.key;
    event.character = stroke.character;
    event.kind = Event::Kind::key_down;
    emit(event);
    event.kind = Event::Kind::key_up;
    emit(event);
  }
}

template <typename Emit>
void events_of(const Pointer& command, Emit&& emit) {
  Event event;
  event.x = command.x;
  event.y = command.y;
  event.button = command.button;
  // A press and a release of the button at the point.
  const auto click = [&] {
    event.kind = Event::Kind::button_down;
    emit(event);
    event.kind = Event::Kind::button_up;
    emit(event);
  };
  switch (command.action) {
    case Pointer::Action::move:
      event.kind = Event::Kind::pointer_move;
      emit(event);
      break;
    case Pointer::Action::double_click:
      click();
      click();
      break;
    case Pointer::Action::click:
      click();
      break;
    case Pointer::Action::press:
      event.kind = Event::Kind::button_down;
      emit(event);
      break;
    case Pointer::Action::release:
      event.kind = Event::Kind::button_up;
      emit(event);
      break;
  }
}

}  // namespace plat::backend::script
