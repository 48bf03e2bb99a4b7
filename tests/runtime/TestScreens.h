#pragma once

#include "foundation/VelkViewController.h"
#include "runtime/TutorialSplashScreen.h"

namespace harrowmere::fixtures {

// Screen classes that tests register under the item types their configurations use.
class TestScreen : public VelkViewController {};

// Stands in for the tutorial screen kind.
class TestTutorialScreen : public VelkViewController, public TutorialSplashScreen {};

} // namespace harrowmere::fixtures
