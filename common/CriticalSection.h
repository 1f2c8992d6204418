// Recursive mutex and its scope lock.
#pragma once

#include <pthread.h>

namespace qcl {

class CCriticalSection {
public:
    CCriticalSection()
    {
        // Failures are not reported: a section whose set-up failed is used all the same.
        pthread_mutexattr_t attr;
        pthread_mutexattr_init(&attr);
        pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
        pthread_mutex_init(&m_mutex, &attr);
        pthread_mutexattr_destroy(&attr);
    }
    ~CCriticalSection() { pthread_mutex_destroy(&m_mutex); }

    CCriticalSection(const CCriticalSection&) = delete;
    CCriticalSection& operator=(const CCriticalSection&) = delete;

    void Lock() { pthread_mutex_lock(&m_mutex); }
    void Unlock() { pthread_mutex_unlock(&m_mutex); }

private:
    pthread_mutex_t m_mutex;
};

class CCSGuard {
public:
    explicit CCSGuard(CCriticalSection& cs) : m_cs(cs) { m_cs.Lock(); }
    ~CCSGuard() { m_cs.Unlock(); }

    CCSGuard(const CCSGuard&) = delete;
    CCSGuard& operator=(const CCSGuard&) = delete;

private:
    CCriticalSection& m_cs;
};

}  // namespace qcl
