#pragma once

#include <functional>
#include <sys/types.h>
#include <utility>

// Another program at work on the files a test looks at: a child process that takes its first step, then
// goes on with its work until the object goes, which kills it. isReady() tells whether the first step was
// taken.
class AnotherProgram {
public:
    AnotherProgram(const std::function<bool()>& firstStep, const std::function<void()>& work);
    ~AnotherProgram();
    AnotherProgram(AnotherProgram&& other) noexcept
        : m_child(std::exchange(other.m_child, -1)), m_ready(other.m_ready) {}
    AnotherProgram& operator=(AnotherProgram&&) = delete;
    bool isReady() const { return m_ready; }

private:
    pid_t m_child = -1;
    bool m_ready = false;
};
