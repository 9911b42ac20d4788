#include "scenes/BuildList.h"
#include "scenes/LevelScene.h"
