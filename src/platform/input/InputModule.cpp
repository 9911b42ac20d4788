/*
 * Forwards the engine's input poll to the shared static Input state.
 */
#include "platform/input/InputModule.h"

#include "platform/input/Input.h"

namespace ty {

// Events pushed after this call wait for the next poll.
void InputModule::PollInput() { Input::BeginFrame(); }

}  // namespace ty
