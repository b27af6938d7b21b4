#include "prompts/OlvemarDialogViewController.h"

#include "prompts/AppDialogs.h"
#include "prompts/AppStore.h"
#include "services/AppMetrics.h"

namespace {

const CompanionDialogViewController::Companion companion{
    .url = OlvemarDialogViewController::companionURL,
    .mascot = "MascotBookHand",
    .largeTitle = "Загрузите справочник ПДД",
    .text = "Наше бесплатное приложение пригодится каждому водителю.\n\nЗнай свои "
            "права и обязанности, держи всегда под рукой!",
    .buttonTitle = "Загрузить бесплатно",
    .backButtonTitle = "Справочник ПДД",
    .minimumCorrectCount = OlvemarDialogViewController::minimumCorrectCount,
    .minimumInterval = OlvemarDialogViewController::minimumInterval,
    .date = &AppDialogs::olvemarDate,
    .setDate = &AppDialogs::setOlvemarDate,
    .reportTip = &AppMetrics::reportOlvemarTip,
    .productViewController = &AppStore::olvemarProductViewController,
};

} // namespace

bool OlvemarDialogViewController::showIfNeeded() {
    if (!isDue(companion)) {
        return false;
    }
    present(std::make_shared<OlvemarDialogViewController>());
    return true;
}

OlvemarDialogViewController::OlvemarDialogViewController()
    : CompanionDialogViewController(companion) {
}
