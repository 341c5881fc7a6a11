#pragma once
// Every action a node can run, in one include.
//
// Factories return autoreleased objects; the node that runs an action (or the sequence or repeat
// that holds it) keeps it alive. An action object runs on one node at a time: clone() it to run
// the same thing on another node. Time is game time in seconds on the director's fixed step.

#include "engine/actions/Action.hpp"
#include "engine/actions/ActionInstant.hpp"
#include "engine/actions/ActionInterval.hpp"
#include "engine/actions/Animate.hpp"
#include "engine/actions/Animation.hpp"
#include "engine/actions/CallFunc.hpp"
#include "engine/actions/DelayTime.hpp"
#include "engine/actions/EaseBackIn.hpp"
#include "engine/actions/FadeTo.hpp"
#include "engine/actions/FiniteTimeAction.hpp"
#include "engine/actions/Hide.hpp"
#include "engine/actions/MoveTo.hpp"
#include "engine/actions/Repeat.hpp"
#include "engine/actions/RepeatForever.hpp"
#include "engine/actions/RotateTo.hpp"
#include "engine/actions/ScaleTo.hpp"
#include "engine/actions/Sequence.hpp"
#include "engine/actions/Show.hpp"
