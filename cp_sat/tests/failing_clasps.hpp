#pragma once

namespace tessaryn::cp_sat::testing {

// Scripts for a FakeClasp that fail as a machine short of memory or processes makes clasp
// fail, each with the words that the failure it causes names.
struct FailingClasp {
  const char* name;
  const char* script;
  const char* cause;
};
inline constexpr FailingClasp kFailingClasps[] = {
    {"exits at once", "exit 1",
     "clasp ended without a result: it exited with status 1 and printed nothing"},
    {"kills itself", "cat > /dev/null; kill -9 $$",
     "clasp ended without a result: it was killed by signal 9 (Killed) and printed nothing"},
    {"prints what is no answer", "cat > /dev/null; printf 'no answer\\001\\n'",
     R"(clasp ended without a result: it exited with status 0 after printing "no answer\x01\n")"},
    {"prints garbage", "cat > /dev/null; echo 'Answer: 1'; echo 'not atoms'; echo SATISFIABLE",
     "clasp printed a model that does not read as a list of atoms"},
    {"prints atoms the program does not have",
     "cat > /dev/null; echo 'Answer: 1'; echo '999999'; echo SATISFIABLE",
     "clasp printed a model with atoms the program does not have"},
    {"runs out of memory",
     "cat > /dev/null; echo '*** ERROR: (clasp): std::bad_alloc' >&2; exit 127",
     "clasp failed: *** ERROR: (clasp): std::bad_alloc"},
    // As the real one does: its error, then a result line of its own.
    {"runs out of memory and answers UNKNOWN",
     "cat > /dev/null; echo '*** ERROR: (clasp): std::bad_alloc' >&2; echo UNKNOWN; exit 33",
     "clasp failed: *** ERROR: (clasp): std::bad_alloc"},
};

}  // namespace tessaryn::cp_sat::testing
