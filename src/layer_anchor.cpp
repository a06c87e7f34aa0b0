// Keeps a screen layer whose first files are still to come buildable.
namespace {
[[maybe_unused]] constexpr int layerAnchor = 0;
}
