#pragma once
#include "level_play/GameManager.h"
