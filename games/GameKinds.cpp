#include "games/GameKinds.h"

#include "games/QuizQusetionsView.h"
#include "games/StartQuizView.h"
#include "games/VelkQuizViewController.h"
#include "platform/core/ClassRegistry.h"
#include "platform/ui/controllers/LayoutRegistry.h"

namespace harrowmere {

void registerGameKinds(platform::ClassRegistry& registry) {
    registry.registerClass<VelkQuizViewController>("Velk_screen_quiz");

    auto& layouts = platform::ui::LayoutRegistry::shared();
    StartQuizView::registerLayout(layouts);
    QuizQusetionsView::registerLayout(layouts);
}

} // namespace harrowmere
