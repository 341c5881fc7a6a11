#pragma once
// Every action a node can run, in one include.
//
// Factories return autoreleased objects; the node that runs an action (or the sequence or repeat
// that holds it) keeps it alive. An action object runs on one node at a time: clone() it to run
// the same thing on another node. Time is game time in seconds on the director's fixed step.

#include "engine/Action.hpp"
#include "engine/ActionInstant.hpp"
#include "engine/ActionInterval.hpp"
#include "engine/Animate.hpp"
#include "engine/Animation.hpp"
#include "engine/CallFunc.hpp"
#include "engine/DelayTime.hpp"
#include "engine/EaseBackIn.hpp"
#include "engine/FadeTo.hpp"
#include "engine/FiniteTimeAction.hpp"
#include "engine/Hide.hpp"
#include "engine/MoveTo.hpp"
#include "engine/Repeat.hpp"
#include "engine/RepeatForever.hpp"
#include "engine/RotateTo.hpp"
#include "engine/ScaleTo.hpp"
#include "engine/Sequence.hpp"
#include "engine/Show.hpp"
