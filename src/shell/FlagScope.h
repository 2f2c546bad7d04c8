// A flag set for the life of a scope: it comes back as it was, however the scope ends.
#pragma once

namespace qor::shell {

class FlagScope {
public:
    FlagScope(bool& flag, bool on) : flag_(flag), was_(flag) { flag = on; }
    ~FlagScope() { flag_ = was_; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
    bool was_;
};

} // namespace qor::shell
