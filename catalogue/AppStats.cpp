#include "catalogue/AppStats.h"

#include "catalogue/AppData.h"
#include "platform/foundation/NSUserDefaults.h"

namespace {

constexpr const char* lastAnswersKey = "lastAnswers";
constexpr const char* totalCorrectCountKey = "totalCorrectCount";
constexpr const char* marathonScoreKey = "marathonScore";
constexpr const char* favoritesKey = "favorites";

// A whole number: an integer, or a real holding one exactly. Anything else reads as 0.
std::int64_t loadWholeNumber(const NSUserDefaults& defaults, const char* key) {
    auto stored = defaults.objectForKey(key);
    return stored ? stored->asInteger().value_or(0) : 0;
}

} // namespace

AppStats& AppStats::shared() {
    static AppStats stats(NSUserDefaults::standardUserDefaults());
    return stats;
}

AppStats::AppStats(std::shared_ptr<NSUserDefaults> userDefaults)
    : userDefaults_(std::move(userDefaults)) {
    updateCounts();
}

const AppStats::AnswerMap& AppStats::lastCorrectCount() const {
    if (!lastCorrectCount_) {
        // Every value must be a whole number; one entry of another kind voids the whole map.
        AnswerMap loaded;
        auto stored = userDefaults_->objectForKey(lastAnswersKey);
        if (stored && stored->isIntegerDictionary()) {
            loaded.reserve(stored->dictionaryValue()->size());
            for (const auto& [id, value] : *stored->dictionaryValue()) {
                loaded.emplace(id, *value.asInteger());
            }
        }
        lastCorrectCount_ = std::move(loaded);
    }
    return *lastCorrectCount_;
}

void AppStats::setLastCorrectCount(AnswerMap lastCorrectCount) {
    lastCorrectCount_ = std::move(lastCorrectCount);
    userDefaults_->setObject(PropertyList::integerDictionary(*lastCorrectCount_), lastAnswersKey);
    updateCounts();
}

std::int64_t AppStats::totalCorrectCount() const {
    if (!totalCorrectCount_) {
        totalCorrectCount_ = loadWholeNumber(*userDefaults_, totalCorrectCountKey);
    }
    return *totalCorrectCount_;
}

void AppStats::setTotalCorrectCount(std::int64_t totalCorrectCount) {
    totalCorrectCount_ = totalCorrectCount;
    userDefaults_->setInteger(totalCorrectCount, totalCorrectCountKey);
}

std::int64_t AppStats::marathonScore() const {
    if (!marathonScore_) {
        marathonScore_ = loadWholeNumber(*userDefaults_, marathonScoreKey);
    }
    return *marathonScore_;
}

void AppStats::setMarathonScore(std::int64_t marathonScore) {
    marathonScore_ = marathonScore;
    userDefaults_->setInteger(marathonScore, marathonScoreKey);
}

const std::vector<std::string>& AppStats::favorites() const {
    if (!favorites_) {
        std::vector<std::string> loaded;
        auto stored = userDefaults_->objectForKey(favoritesKey);
        if (stored && stored->isStringArray()) {
            for (const auto& element : *stored->arrayValue()) {
                loaded.push_back(*element.stringValue());
            }
        }
        favorites_ = std::move(loaded);
    }
    return *favorites_;
}

void AppStats::setFavorites(std::vector<std::string> favorites) {
    favorites_ = std::move(favorites);
    userDefaults_->setObject(PropertyList::stringArray(*favorites_), favoritesKey);
}

void AppStats::updateCounts() {
    mistakesCount_ = 0;
    correctCount_ = 0;
    const AnswerMap& answers = lastCorrectCount();
    for (const Sign& sign : AppData::shared().signs) {
        auto entry = answers.find(sign.id);
        if (entry == answers.end()) {
            continue;
        }
        if (entry->second == 0) {
            ++mistakesCount_;
        } else if (entry->second > 0) {
            ++correctCount_;
        }
    }
}
