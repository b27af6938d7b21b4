#pragma once

#include <memory>
#include <optional>
#include <string>

class NSUserDefaults;

// The user's two settings: the text size of the question pages and whether training quizzes keep
// catalogue order. Each is read from the user defaults on first use and then kept in memory;
// every assignment writes it back at once.
class AppSettings {
public:
    static AppSettings& shared();

    // The shared instance uses the standard user defaults; tests pass their own.
    explicit AppSettings(std::shared_ptr<NSUserDefaults> userDefaults);

    // "fontSizeDidChange", posted by the font menu when the size changes.
    static const std::string& fontSizeDidChangeNotification();

    // Points; 17 unless a number is stored under "fontSize".
    double fontSize() const;
    void setFontSize(double fontSize);

    // False unless a boolean true is stored under "orderSigns".
    bool orderSigns() const;
    void setOrderSigns(bool orderSigns);

    const std::shared_ptr<NSUserDefaults>& userDefaults() const { return userDefaults_; }

private:
    std::shared_ptr<NSUserDefaults> userDefaults_;
    mutable std::optional<double> fontSize_; // empty until loaded
    mutable std::optional<bool> orderSigns_; // empty until loaded
};
