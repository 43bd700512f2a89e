// The game's short sound effects, each returned at its final loudness.
#pragma once

#include "StereoBuffer.h"

#include <vector>

namespace SoundEffects {

StereoBuffer Jump();       // rising blip
StereoBuffer BombBlast();  // bomb explosion: thump and roar
StereoBuffer EnemyBlast(); // enemy bursting: pop and falling squeal
StereoBuffer Throw();      // whoosh
StereoBuffer Hurt();       // buzz when the hero is hit
StereoBuffer TickTack();   // the fuse clock, as long as the fuse
StereoBuffer KetchupRefill();
StereoBuffer KetchupMaxUp();
StereoBuffer Confirm(); // menu confirm and hit-point pick-up
StereoBuffer HpMaxUp();
StereoBuffer BombRefill();
StereoBuffer BombMaxUp();
StereoBuffer KetchupSpray(); // loops seamlessly from its start
StereoBuffer Death();
StereoBuffer GameOver(); // sad jingle
StereoBuffer Fanfare();  // game clear

// Fades the edges (unless the sound loops), makes it stereo and sets its peak.
StereoBuffer Finish(std::vector<float> mono, float peak, bool loops = false);

} // namespace SoundEffects
