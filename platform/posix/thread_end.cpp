#include "platform/thread_end.h"

#include <pthread.h>

namespace platform {
namespace {

void RunAll(void* first) {
  ThreadEndWork::RunChain(static_cast<ThreadEndWork*>(first));
}

pthread_key_t Key() {
  static const pthread_key_t key = [] {
    pthread_key_t made{};
    pthread_key_create(&made, RunAll);
    return made;
  }();
  return key;
}

}  // namespace

void CallAtThreadEnd(ThreadEndWork& work) {
  work.nextAtThreadEnd = static_cast<ThreadEndWork*>(pthread_getspecific(Key()));
  pthread_setspecific(Key(), &work);
}

}  // namespace platform
