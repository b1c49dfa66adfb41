#include "platform/services/Motion.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// 1 when the page's media query asks for reduced motion; 0 anywhere else (node has no matchMedia).
EM_JS(int, railmine_prefers_reduced_motion, (), {
    if (typeof matchMedia !== 'function') return 0;
    return matchMedia('(prefers-reduced-motion: reduce)').matches ? 1 : 0;
});
#endif

bool Motion::systemPrefersReduced() {
#ifdef __EMSCRIPTEN__
    // Asked once: the player's own option decides from then on.
    static const bool prefers = railmine_prefers_reduced_motion() != 0;
    return prefers;
#else
    return false;
#endif
}
