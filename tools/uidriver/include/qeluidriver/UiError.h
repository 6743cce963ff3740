// What every driver call throws when the program under test does not behave as a user would see
// it: a window that is not there, a disabled control, a time-out.
#pragma once

#include <stdexcept>
#include <string>

namespace qel::ui {

class UiError : public std::runtime_error {
public:
    explicit UiError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace qel::ui
