#pragma once
#include "display/web/WebAnimation.h"

namespace pellex::web {

// The one animation of the module, the one the exports drive.
WebAnimation& TheAnimation();

}  // namespace pellex::web
