#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class NSUserDefaults;

// The learner's progress: a streak per sign, the total of right answers, the marathon record and
// the favourite signs, each read from the user defaults on first use and written back whole on
// every assignment. The right and wrong counts are derived from the streaks and never stored.
class AppStats {
public:
    // Hashes texts and text views alike, so that looking up a sign's id allocates nothing.
    struct IdHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view id) const noexcept {
            return std::hash<std::string_view>{}(id);
        }
    };
    // Sign id → right answers in a row since the last wrong one (0: last answer wrong).
    using AnswerMap = std::unordered_map<std::string, std::int64_t, IdHash, std::equal_to<>>;

    static AppStats& shared();

    // Reads "lastAnswers" at once (the opening recount); the other fields wait for first use.
    explicit AppStats(std::shared_ptr<NSUserDefaults> userDefaults);

    std::int64_t mistakesCount() const { return mistakesCount_; } // catalogue signs at 0
    std::int64_t correctCount() const { return correctCount_; }   // catalogue signs above 0

    const AnswerMap& lastCorrectCount() const;
    // Writes "lastAnswers" whole, then recounts.
    void setLastCorrectCount(AnswerMap lastCorrectCount);

    std::int64_t totalCorrectCount() const;
    void setTotalCorrectCount(std::int64_t totalCorrectCount);

    std::int64_t marathonScore() const;
    void setMarathonScore(std::int64_t marathonScore);

    const std::vector<std::string>& favorites() const;
    void setFavorites(std::vector<std::string> favorites);

    // One pass over the catalogue's signs with one lookup each; allocates nothing once the map
    // is loaded.
    void updateCounts();

    const std::shared_ptr<NSUserDefaults>& userDefaults() const { return userDefaults_; }

private:
    std::shared_ptr<NSUserDefaults> userDefaults_;
    std::int64_t mistakesCount_ = 0;
    std::int64_t correctCount_ = 0;
    mutable std::optional<AnswerMap> lastCorrectCount_;
    mutable std::optional<std::int64_t> totalCorrectCount_;
    mutable std::optional<std::int64_t> marathonScore_;
    mutable std::optional<std::vector<std::string>> favorites_;
};
