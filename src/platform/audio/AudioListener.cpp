/*
 * Starting values of the shared output switches: nothing held, full volume.
 */
#include "platform/audio/AudioListener.h"

namespace ty {

bool AudioListener::pause = false;
bool AudioListener::hold = false;
float AudioListener::volume = 1.0f;

}  // namespace ty
