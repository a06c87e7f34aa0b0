/*
 * Holds services by type in two places: an index from type to raw instance for lookup, and a
 * vector of owners in registration order that keeps them alive. Teardown walks that vector from
 * the back.
 */
#include "core/service_registry.h"

namespace orv {

ServiceRegistry::ServiceRegistry() = default;

ServiceRegistry::~ServiceRegistry()
{
    // Newest first; a service being destroyed can still find the older ones.
    while (!m_owned.empty()) {
        // Each entry leaves the index before its owner is released, so a service being destroyed
        // finds only those registered before it.
        auto [type, owner] = std::move(m_owned.back());
        m_owned.pop_back();
        m_index.erase(type);
        owner.reset();
    }
}

std::vector<std::type_index> ServiceRegistry::registrationOrder() const
{
    std::vector<std::type_index> order;
    order.reserve(m_owned.size());
    for (const auto &entry : m_owned)
        order.push_back(entry.first);
    return order;
}

void *ServiceRegistry::lookup(std::type_index type) const
{
    const auto it = m_index.find(type);
    return it == m_index.end() ? nullptr : it->second;
}

void ServiceRegistry::store(std::type_index type, void *instance, std::shared_ptr<void> owner)
{
    // emplace leaves an existing entry for the type untouched, which put avoids by checking find
    // first.
    m_index.emplace(type, instance);
    m_owned.emplace_back(type, std::move(owner));
}

} // namespace orv
