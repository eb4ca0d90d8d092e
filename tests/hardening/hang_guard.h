#pragma once
// Ends a test process whose row blocks on a file that never answers, instead of letting it run for ever.
#include <csignal>
#include <unistd.h>

namespace orvane::test {

extern "C" inline void reportHang(int)
{
    static const char text[] = "\nA row hung: the program blocked on a file that never answers.\n";
    [[maybe_unused]] const ssize_t n = ::write(2, text, sizeof text - 1);
    ::_exit(1);
}

struct HangGuard {
    explicit HangGuard(unsigned seconds)
    {
        ::signal(SIGALRM, reportHang);
        ::alarm(seconds);
    }
    ~HangGuard() { ::alarm(0); }
};

} // namespace orvane::test
