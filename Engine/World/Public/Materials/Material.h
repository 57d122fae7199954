#pragma once

#include "Materials/MaterialInterface.h"
