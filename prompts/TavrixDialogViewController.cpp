#include "prompts/TavrixDialogViewController.h"

#include "prompts/AppDialogs.h"
#include "prompts/AppStore.h"
#include "services/AppMetrics.h"

namespace {

const CompanionDialogViewController::Companion companion{
    .url = TavrixDialogViewController::companionURL,
    .mascot = "MascotPointer",
    .largeTitle = "Билеты и экзамен ПДД",
    .text = "Разберитесь с нюансами правил и не платите штрафы.\n\nУстановите "
            "наше бесплатное приложение!",
    .buttonTitle = "Загрузить бесплатно",
    .backButtonTitle = "Билеты и экзамен ПДД",
    .minimumCorrectCount = TavrixDialogViewController::minimumCorrectCount,
    .minimumInterval = TavrixDialogViewController::minimumInterval,
    .date = &AppDialogs::tavrixDate,
    .setDate = &AppDialogs::setTavrixDate,
    .reportTip = &AppMetrics::reportTavrixTip,
    .productViewController = &AppStore::tavrixProductViewController,
};

} // namespace

bool TavrixDialogViewController::showIfNeeded() {
    if (!isDue(companion)) {
        return false;
    }
    present(std::make_shared<TavrixDialogViewController>());
    return true;
}

TavrixDialogViewController::TavrixDialogViewController()
    : CompanionDialogViewController(companion) {
}
