// While one lives, the calling thread meets file and folder modes as an ordinary user
// does, also when the tests run as root: the capabilities that let root pass by the
// modes are off in its effective set, and come back when it goes. For an ordinary user
// it changes nothing. Capabilities are per thread, so the work must run on this one.
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

class TFileRightsAsUser
{
public:
    TFileRightsAsUser()
    {
        if (Get(FSaved) != 0)
            return;
        __user_cap_data_struct reduced[2] = { FSaved[0], FSaved[1] };
        reduced[0].effective &= ~(Bit(CAP_DAC_OVERRIDE) | Bit(CAP_DAC_READ_SEARCH) | Bit(CAP_FOWNER));
        FActive = Set(reduced) == 0;
    }
    ~TFileRightsAsUser()
    {
        if (FActive)
            Set(FSaved);
    }
    TFileRightsAsUser(const TFileRightsAsUser &) = delete;
    TFileRightsAsUser &operator=(const TFileRightsAsUser &) = delete;

private:
    static unsigned Bit(int capability) { return 1u << capability; }
    static long Get(__user_cap_data_struct *data)
    {
        __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
        return ::syscall(SYS_capget, &header, data);
    }
    static long Set(__user_cap_data_struct *data)
    {
        __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
        return ::syscall(SYS_capset, &header, data);
    }

    __user_cap_data_struct FSaved[2] {};
    bool FActive = false;
};
