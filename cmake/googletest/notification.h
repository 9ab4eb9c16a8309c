// GoogleTest's Notification for MinGW-w64's win32 thread variant, whose C++
// library has no std::mutex: the same class over a Windows event. Included
// ahead of every source of the Windows trees' tests (cmake/googletest.cmake),
// with GTEST_HAS_NOTIFICATION_ set so that GoogleTest takes this one.
#pragma once
#ifdef __cplusplus
namespace testing {
namespace internal {

class Notification {
public:
    Notification();
    ~Notification();
    Notification(const Notification&) = delete;
    Notification& operator=(const Notification&) = delete;
    void Notify();
    void WaitForNotification();

private:
    void* event_;
};

}  // namespace internal
}  // namespace testing
#endif
