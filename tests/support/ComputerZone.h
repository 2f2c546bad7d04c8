// The computer's time zone for the life of a scope: the TZ variable set, the old value put
// back afterwards.
#pragma once

#include <time.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace qor::test {

class ComputerZoneAs {
public:
    explicit ComputerZoneAs(const char* tz) {
        if (const char* was = std::getenv("TZ")) was_ = was;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~ComputerZoneAs() {
        if (was_)
            setenv("TZ", was_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    ComputerZoneAs(const ComputerZoneAs&) = delete;
    ComputerZoneAs& operator=(const ComputerZoneAs&) = delete;

private:
    std::optional<std::string> was_;
};

} // namespace qor::test
