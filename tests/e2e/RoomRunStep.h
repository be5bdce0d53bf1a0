#pragma once

#include "RunStep.h"

// The room run's steps are the runs' common steps.
using RoomRunStep = RunStep;
using RoomRunSteps = RunSteps;
