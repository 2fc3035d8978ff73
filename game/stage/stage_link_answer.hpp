#pragma once

namespace game {

class StageLink;

// The stage's answer to the actors' questions, which the stage manager installs as `StageLink::Current()`.
StageLink& StageLinkAnswer();

}  // namespace game
