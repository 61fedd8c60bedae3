/* The native solver session: four functions with a plain-data interface. Messages cross as
 * Protocol Buffers bytes: CpModelProto, SatParameters and CpSolverResponse. */
#ifndef TESSARYN_CP_SAT_NATIVE_SESSION_H
#define TESSARYN_CP_SAT_NATIVE_SESSION_H

#include <stdint.h>

#define TESSARYN_CP_SAT_EXPORT __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

/* A new session, or null when it cannot be created. */
TESSARYN_CP_SAT_EXPORT void* cp_sat_session_create(void);

/* Releases the session; null is allowed and does nothing. */
TESSARYN_CP_SAT_EXPORT void cp_sat_session_free(void* session);

/* Solves the model on the calling thread and returns the final response, allocated with
 * malloc (the caller frees it), its size in *out_len. solution_fn, when not null, receives
 * every improving solution as a serialised response, one at a time, on any of the solve's
 * threads, never after the call has returned. A solve that fails inside the solver answers
 * UNKNOWN with solution_info "internal solver failure: " and the cause. Returns null with
 * *out_len = 0 only when no response could be produced at all. */
TESSARYN_CP_SAT_EXPORT uint8_t* cp_sat_session_solve(
    void* session, const uint8_t* model, int32_t model_len, const uint8_t* params,
    int32_t params_len, void* user_data,
    void (*solution_fn)(void* user_data, const uint8_t* bytes, uint64_t len), uint64_t* out_len);

/* Stops the running solve of the session, or the next one when none runs; from any thread. */
TESSARYN_CP_SAT_EXPORT void cp_sat_session_stop(void* session);

#ifdef __cplusplus
}
#endif

#endif
