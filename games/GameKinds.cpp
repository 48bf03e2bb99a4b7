#include "games/GameKinds.h"

#include "games/AddTruthOrDareView.h"
#include "games/QuizQuestionsView.h"
#include "games/StartQuizView.h"
#include "games/TruthOrDareViewController.h"
#include "games/VelkModernTruthOrDare.h"
#include "games/VelkQuizViewController.h"
#include "games/VelkWishbonePlugin.h"
#include "games/VelkWishbonePluginContentView.h"
#include "games/VelkWouldYouRatherContentView.h"
#include "games/VelkWouldYouRatherViewController.h"
#include "platform/core/ClassRegistry.h"
#include "platform/ui/controllers/LayoutRegistry.h"

namespace harrowmere {

void registerGameKinds(platform::ClassRegistry& registry) {
    registry.registerClass<VelkQuizViewController>("Velk_screen_quiz");
    registry.registerClass<VelkModernTruthOrDare>("VelkTruthOrDare");
    registry.registerClass<TruthOrDareViewController>("Quor_truthOrDare");
    registry.registerClass<VelkWouldYouRatherViewController>("Quor_wouldYouRather");
    registry.registerClass<VelkWishbonePlugin>("VelkWishbonePlugin");

    auto& layouts = platform::ui::LayoutRegistry::shared();
    StartQuizView::registerLayout(layouts);
    QuizQuestionsView::registerLayout(layouts);
    AddTruthOrDareView::registerLayout(layouts);
    VelkWouldYouRatherContentView::registerLayout(layouts);
    VelkWishbonePluginContentView::registerLayout(layouts);
    VelkWishbonePluginContentViewTableViewCell::registerLayout(layouts);
}

} // namespace harrowmere
