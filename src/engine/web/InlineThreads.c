/* The page runs on one thread (threads would need cross-origin isolation from every server that
   hosts it). A thread the engine or the game starts for work of its own (std::async, std::thread)
   runs to its end at once, inside pthread_create, and joins at once: the work is done, only not
   side by side. Nothing in the browser build starts a thread that waits for another one (the
   desktop's SQLite checkpointer would: the browser keeps its preferences in PrefsStoreWeb.cpp). */
#include <errno.h>
#include <pthread.h>
#include <stdint.h>
#include <stdlib.h>

/* A finished "thread" is a box holding its result (never null: a null handle is no thread). */
int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*), void* arg) {
    (void)attributes;
    void** box = malloc(sizeof(void*));
    if (!box) return EAGAIN;
    *box = start(arg);
    *thread = (pthread_t)(uintptr_t)box;
    return 0;
}

int pthread_join(pthread_t thread, void** result) {
    void** box = (void**)(uintptr_t)thread;
    if (!box) return ESRCH;
    if (result) *result = *box;
    free(box);
    return 0;
}

int pthread_detach(pthread_t thread) {
    void** box = (void**)(uintptr_t)thread;
    if (!box) return ESRCH;
    free(box);
    return 0;
}
