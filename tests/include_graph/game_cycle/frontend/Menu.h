#pragma once
#include "garage/Shop.h"
