// Engine classes that this build declares with their base chains; their
// behaviour grows with the features that need it.
#pragma once
#include "2d/ClippingNode.h"
#include "2d/DrawNode.h"
#include "2d/MotionStreak.h"
#include "2d/Node.h"
#include "2d/ParallaxNode.h"
#include "2d/ProgressTimer.h"
#include "2d/ProtectedNode.h"
#include "2d/RenderTexture.h"

namespace cc {}  // namespace cc
