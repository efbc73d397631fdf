// Permissions that hold for root too, for tests of read-only folders and files.
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

// Root passes file permission checks through its capabilities, so a read-only folder stops
// only other users. While one of these lives, the calling thread works without the capabilities
// that override those checks, and permissions hold for root too; they stay permitted and come
// back at the end. For anyone else it changes nothing.
class PermissionsHold {
public:
    PermissionsHold() {
        if (syscall(SYS_capget, &header_, saved_) != 0) {
            error_ = std::strerror(errno);
            return;
        }
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            lowered[cap / 32].effective &= ~(1u << (cap % 32));
        if (syscall(SYS_capset, &header_, lowered) != 0) {
            error_ = std::strerror(errno);
            return;
        }
        held_ = true;
    }
    ~PermissionsHold() {
        if (held_) syscall(SYS_capset, &header_, saved_);
    }
    PermissionsHold(const PermissionsHold&) = delete;
    PermissionsHold& operator=(const PermissionsHold&) = delete;

    bool held() const { return held_; }
    const std::string& error() const { return error_; }

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2] = {};
    bool held_ = false;
    std::string error_;
};
