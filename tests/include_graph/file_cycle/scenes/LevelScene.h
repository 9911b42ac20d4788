#pragma once
#include "scenes/BuildList.h"
