#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orv {

// A service that wants to act once it is registered declares `void onStart()`.
template <class T>
concept HasStartHook = requires(T &service) { service.onStart(); };

// The container of long-lived services, one instance per type, looked up by exact type.
// It owns what is put into it; the instances live as long as the registry (start-up keeps
// it until the process ends) and are destroyed in reverse order of registration, so a
// service goes before the services it was created with.
class ServiceRegistry
{
public:
    ServiceRegistry();
    ~ServiceRegistry();
    ServiceRegistry(const ServiceRegistry &) = delete;
    ServiceRegistry &operator=(const ServiceRegistry &) = delete;

    template <class T>
    bool isRegistered() const
    {
        return lookup(typeid(T)) != nullptr;
    }

    // The registered instance of T, or null.
    template <class T>
    T *find() const
    {
        return static_cast<T *>(lookup(typeid(T)));
    }

    // Registers the instance under T and runs its start hook at once (after registration, so
    // the hook can look it up). When T is registered already nothing changes: the given
    // instance is dropped unstarted and the registered one returned. A null instance
    // registers nothing and returns the registered one, if any.
    template <class T>
    T *put(std::shared_ptr<T> instance)
    {
        if (T *existing = find<T>())
            return existing;
        if (!instance)
            return nullptr;
        T *raw = instance.get();
        store(typeid(T), raw, std::shared_ptr<void>(std::move(instance)));
        if constexpr (HasStartHook<T>)
            raw->onStart();
        return raw;
    }

    template <class T>
    T *put(std::unique_ptr<T> instance)
    {
        return put(std::shared_ptr<T>(std::move(instance)));
    }

    // The registered types, oldest first.
    std::vector<std::type_index> registrationOrder() const;
    std::size_t size() const { return m_owned.size(); }

private:
    void *lookup(std::type_index type) const;
    void store(std::type_index type, void *instance, std::shared_ptr<void> owner);

    std::unordered_map<std::type_index, void *> m_index;
    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> m_owned;
};

} // namespace orv
