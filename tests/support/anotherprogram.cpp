/*
 * Forks a child that runs firstStep and sends its bool result to the parent as one byte through a
 * pipe, then runs work only if that result was true. The parent blocks on reading that byte, so
 * the constructor returns only after the first step. The destructor kills and reaps the child.
 */
#include "tests/support/anotherprogram.h"

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

AnotherProgram::AnotherProgram(const std::function<bool()>& firstStep, const std::function<void()>& work) {
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0)
        return;
    m_child = ::fork();
    if (m_child == 0) {
        const char taken = firstStep();
        if (::write(ready[1], &taken, 1) == 1 && taken)
            work();
        ::_exit(0);
    }
    char taken = 0;
    // When the fork fails, m_child is -1, the read is skipped and m_ready stays false.
    m_ready = m_child > 0 && ::read(ready[0], &taken, 1) == 1 && taken;
    ::close(ready[0]);
    ::close(ready[1]);
}

AnotherProgram::~AnotherProgram() {
    if (m_child > 0) {
        ::kill(m_child, SIGKILL);
        ::waitpid(m_child, nullptr, 0);
    }
}
