#pragma once

// Gives a class one process-wide instance, made on first use and kept until the process ends
// (it is never destroyed, so no screen can outlive it at exit). A class whose constructor is
// private names `friend class SingleTon<Its>;`.
template <class T>
class SingleTon {
public:
    static T* getInstance() {
        static T* instance = new T();
        return instance;
    }

protected:
    SingleTon() = default;
};
