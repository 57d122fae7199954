#pragma once

#include "Components/LightComponentBase.h"
