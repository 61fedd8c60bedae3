#pragma once

// The engine behind the native session: it checks a CpModelProto, translates it into an aspif
// program, runs one clasp child per solve and turns the printed models into responses. This
// header holds every engine type and the entry point of each engine file.

#include <sys/types.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "cp_sat/proto/cp_model.pb.h"
#include "cp_sat/proto/sat_parameters.pb.h"

namespace tessaryn::cp_sat::engine {

__extension__ typedef __int128 Int128;

// Division rounded down and up, for either sign.
inline Int128 floor_div(Int128 a, Int128 b) {
  const Int128 q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}
inline Int128 ceil_div(Int128 a, Int128 b) {
  const Int128 q = a / b;
  return (a % b != 0 && ((a < 0) == (b < 0))) ? q + 1 : q;
}

template <class T>
std::span<const T> as_span(const google::protobuf::RepeatedField<T>& field) {
  return {field.data(), static_cast<std::size_t>(field.size())};
}

// ---- model_validation.cpp -------------------------------------------------------------------

// Limit of the order encoding: values of one integer variable.
inline constexpr std::int64_t kMaxDomainSize = std::int64_t{1} << 20;

// The reason the model cannot be solved here, or nothing when it is valid and its translation
// stays within the translation budget. A stop request ends the check early with nothing: the
// caller looks at the request before it uses the model.
std::optional<std::string> find_model_error(const CpModelProto& model,
                                            const std::atomic<bool>* stop = nullptr);
std::optional<std::string> find_parameter_error(const SatParameters& parameters);

// ---- translation_budget.cpp -----------------------------------------------------------------

// What the translation of a model writes, counted before it is written: order atoms, literals
// in rule bodies, heads, show and sign statements, and an upper bound on the program text.
struct TranslationSize {
  std::int64_t atoms = 0;
  std::int64_t rule_literals = 0;
  std::int64_t program_bytes = 0;
};

// Well above the largest timetable models (a generated school of 60 class groups, a model of
// 80,000 variables) and far below the memory of the machine.
inline constexpr TranslationSize kTranslationBudget{.atoms = std::int64_t{1} << 22,
                                                    .rule_literals = std::int64_t{1} << 25,
                                                    .program_bytes = std::int64_t{1} << 29};

// The size of the translation of a model whose indices and domains are valid; repeated terms
// of one variable count once, as the translation merges them.
TranslationSize measure_translation(const CpModelProto& model);
// The measure that leaves the budget, as a reason; nothing within it.
std::optional<std::string> find_budget_error(const TranslationSize& size,
                                             const TranslationSize& budget = kTranslationBudget);

// ---- linear_rows.cpp ------------------------------------------------------------------------

// The rows of each variable, in row order: entries[start[v] .. start[v + 1]) for variable v,
// each with the row and the row's term of the variable.
struct RowColumns {
  struct Entry {
    std::int32_t row;
    std::int32_t term;
  };
  std::vector<std::int32_t> start;
  std::vector<Entry> entries;

  std::span<const Entry> of(std::int32_t var) const {
    const auto first = static_cast<std::size_t>(start[static_cast<std::size_t>(var)]);
    const auto last = static_cast<std::size_t>(start[static_cast<std::size_t>(var) + 1]);
    return std::span<const Entry>(entries).subspan(first, last - first);
  }
};

// Whether the objective follows the constraints as one more row, bounded by its domain.
enum class ObjectiveRow : bool { kLeftOut, kLast };

// Every linear constraint and at-most-one list of a model as lo <= sum(coeff * var) <= hi, one
// row after the other, the terms of one variable merged (not x is 1 - x).
class LinearRows {
 public:
  // A stop request ends the reading early, with the rows read so far (and no objective row).
  explicit LinearRows(const CpModelProto& model, const std::atomic<bool>* stop = nullptr,
                      ObjectiveRow objective = ObjectiveRow::kLeftOut);

  std::int32_t rows() const { return static_cast<std::int32_t>(lo_.size()); }
  std::int32_t variables() const { return static_cast<std::int32_t>(merged_coeff_.size()); }
  std::int32_t begin(std::int32_t row) const { return start_[static_cast<std::size_t>(row)]; }
  std::int32_t end(std::int32_t row) const { return start_[static_cast<std::size_t>(row) + 1]; }
  std::int32_t var(std::int32_t term) const { return vars_[static_cast<std::size_t>(term)]; }
  Int128 coeff(std::int32_t term) const { return coeffs_[static_cast<std::size_t>(term)]; }
  Int128 lo(std::int32_t row) const { return lo_[static_cast<std::size_t>(row)]; }
  Int128 hi(std::int32_t row) const { return hi_[static_cast<std::size_t>(row)]; }
  std::int64_t terms() const { return static_cast<std::int64_t>(vars_.size()); }
  // The last row when the objective was asked for and read.
  std::optional<std::int32_t> objective_row() const { return objective_row_; }
  // The transpose: the rows each variable has a term in.
  RowColumns columns() const;

 private:
  void add_term(std::int32_t var, std::int64_t coeff);
  void end_row(Int128 lo, Int128 hi);

  std::vector<std::int32_t> start_;
  std::vector<std::int32_t> vars_;
  std::vector<Int128> coeffs_;
  std::vector<Int128> merged_coeff_;  // of the row being read, 0 elsewhere
  std::vector<std::int32_t> row_vars_;
  std::vector<Int128> lo_;
  std::vector<Int128> hi_;
  std::optional<std::int32_t> objective_row_;
};

// ---- domain_propagation.cpp -----------------------------------------------------------------

using Domains = std::vector<std::pair<std::int64_t, std::int64_t>>;

// The domains [lo, hi] of the model's variables.
Domains model_domains(const CpModelProto& model);

// The domains [lo, hi] of the variables, narrowed by bound propagation over the constraints;
// only values that no solution takes are removed. On a contradiction, the model's own domains.
// A stop request ends the propagation early with what it has narrowed so far.
Domains propagate_domains(const CpModelProto& model, const std::atomic<bool>* stop = nullptr);
// The same over the model's rows, from the given domains.
Domains propagate_domains(const LinearRows& rows, Domains domains, const std::atomic<bool>* stop);
// A dive: the domains narrowed, then each variable in turn that is still open fixed to one end
// of its domain (the upper where `upper_preferred` says so) and the domains narrowed again.
// Nothing when a row cannot hold, the work cap of the propagation is spent, or on a stop.
std::optional<std::vector<std::int64_t>> dive(const LinearRows& rows, Domains domains,
                                              const std::vector<bool>& upper_preferred,
                                              const std::atomic<bool>* stop);

// ---- local_search_race.cpp ------------------------------------------------------------------

struct LocalSearchRows;

class WakeSignal;

// Starts a thread running the body; throws std::system_error when none can start, as
// std::thread does. Replaceable so that a failing start can be tested.
using ThreadStarter = std::function<std::thread(std::function<void()>)>;
std::thread start_thread(std::function<void()> body);

struct LocalSearchSolution {
  std::vector<std::int64_t> values;
  Int128 objective = 0;  // sum(coeffs * values) of the objective
  bool optimal = false;  // no assignment has a smaller objective
};

// The local search on threads of its own (one search a thread, each with its own seed) from
// construction until halted, destroyed, or they find nothing better for a while; the solving
// thread is woken through `wake` when a solution waits, which it collects with take().
class LocalSearchRace {
 public:
  // The race on `searches` threads, or why a thread could not start. With an incumbent (a
  // solution of the model) every search starts from it, looking for a better one.
  static std::expected<std::unique_ptr<LocalSearchRace>, std::string> start(
      const CpModelProto& model, Domains domains, const WakeSignal& wake,
      const ThreadStarter& start_thread, int searches = 1,
      std::optional<LocalSearchSolution> incumbent = std::nullopt);
  LocalSearchRace(const LocalSearchRace&) = delete;
  LocalSearchRace& operator=(const LocalSearchRace&) = delete;
  ~LocalSearchRace();

  void halt();
  // How many searches still use their threads.
  int running() const { return running_.load(); }
  // The best solution found since the last take, checked against the model.
  std::optional<LocalSearchSolution> take();
  // A solution found elsewhere: a search that stalls starts again from the best one known.
  void share(std::span<const std::int64_t> values, Int128 objective);

 private:
  LocalSearchRace(const CpModelProto& model, const WakeSignal& wake) : model_(model), wake_(wake) {}
  void search(std::shared_ptr<const LocalSearchRows> rows, std::uint64_t seed);
  // Makes `solution` the best known when it is better; false when it is not.
  bool keep_best(const LocalSearchSolution& solution);

  const CpModelProto& model_;
  const WakeSignal& wake_;
  std::atomic<bool> halted_{false};
  std::atomic<int> running_{0};
  std::mutex mutex_;
  std::optional<LocalSearchSolution> waiting_;     // guarded by mutex_
  std::optional<LocalSearchSolution> best_known_;  // of every search and shared; by mutex_
  std::vector<std::thread> threads_;
};

// ---- aspif_translation.cpp ------------------------------------------------------------------

// Variable k takes the value `lower` plus the number of its true atoms; its atoms are the
// order atoms [x >= lower + 1], ..., [x >= upper], numbered first_atom, first_atom + 1, ...
struct VariableEncoding {
  std::int64_t lower = 0;
  std::int32_t first_atom = 0;
  std::int32_t atom_count = 0;
};

// The inner objective (sum of coeffs * vars) equals cost_unit * clasp's cost + cost_constant.
struct ObjectiveEncoding {
  bool has_minimize = false;  // a minimize statement was written
  std::int64_t cost_unit = 1;
  Int128 cost_constant = 0;  // also the smallest value the inner objective can take
};

struct AspifProgram {
  std::string text;       // every statement but the hint and the end mark
  std::string hint_text;  // the model's solution hint as sign modifiers; may be empty
  // Sign modifiers that try the objective's literals at no cost first; below the hint's.
  std::string objective_signs;
  std::vector<VariableEncoding> variables;
  std::vector<std::int32_t> atom_variable;  // atom -> variable; entry 0 is unused
  ObjectiveEncoding objective;
};

// Whether the translation narrows the domains first (the model's own domains: for comparing
// with clasp on the plain translation).
enum class DomainNarrowing { kPropagate, kModelDomains };

inline constexpr std::string_view kTranslationStopped = "stopped during the translation";

// Translates a valid model; fails with a reason when a weight leaves clasp's 32-bit range, and
// with kTranslationStopped when `stop` is set meanwhile.
std::expected<AspifProgram, std::string> translate_to_aspif(
    const CpModelProto& model, DomainNarrowing narrowing = DomainNarrowing::kPropagate,
    const std::atomic<bool>* stop = nullptr);
// The same within domains already narrowed (or the model's own).
std::expected<AspifProgram, std::string> translate_to_aspif(const CpModelProto& model,
                                                            Domains domains,
                                                            const std::atomic<bool>* stop);

// Sign modifiers that make the search follow the given values (none for an empty entry).
std::string sign_directives(const AspifProgram& program,
                            std::span<const std::optional<std::int64_t>> values);

// The program as clasp reads it, with the given sign modifiers: the program's text, the
// modifiers and the end mark, in this order.
using ProgramParts = std::array<std::string_view, 3>;
ProgramParts program_parts(const AspifProgram& program, std::string_view hint);
std::string complete_program(const AspifProgram& program, std::string_view hint);

// ---- weighted_sum.cpp -----------------------------------------------------------------------

// sum(weight * literal) + constant over aspif literals (atom or -atom), every weight > 0, each
// atom at most once.
struct WeightedSum {
  struct Term {
    std::int32_t literal;
    Int128 weight;
  };
  std::vector<Term> terms;
  Int128 constant = 0;
};

// Expands linear terms over variables onto their atoms. Reuses its scratch space between calls.
class WeightedSumBuilder {
 public:
  explicit WeightedSumBuilder(std::span<const VariableEncoding> variables, std::int32_t atoms);
  WeightedSum build(std::span<const std::int32_t> vars, std::span<const std::int64_t> coeffs);
  // Literals as at_most_one lists them: 1 per true literal.
  WeightedSum build_from_literals(std::span<const std::int32_t> literals);

 private:
  void add(std::int32_t var, Int128 coeff);
  WeightedSum finish(WeightedSum sum);

  std::span<const VariableEncoding> variables_;
  // Coefficients merged per variable first, so that a variable named many times in one sum is
  // expanded onto its atoms once.
  std::vector<Int128> variable_coeff_;
  std::vector<std::int32_t> touched_variables_;
  std::vector<Int128> atom_weight_;  // accumulated weight per atom, 0 when untouched
  std::vector<std::int32_t> touched_;
};

// ---- solution_decoding.cpp ------------------------------------------------------------------

// Values of every model variable from the true atoms of one printed model; nothing when the
// list names an atom twice or one the program does not have.
std::optional<std::vector<std::int64_t>> decode_solution(std::span<const std::int32_t> true_atoms,
                                                         const AspifProgram& program);

// sum(coeffs * values) of the objective, exact.
Int128 inner_objective(const CpObjectiveProto& objective, std::span<const std::int64_t> values);

// The least sum(coeffs * values) of the objective within the model's own domains.
Int128 inner_objective_floor(const CpModelProto& model);

// The reported objective: scaling_factor * (inner + offset); a zero factor counts as 1.
double scaled_objective(const CpObjectiveProto& objective, Int128 inner);

// ---- solution_response.cpp ------------------------------------------------------------------

// The prefix of solution_info when the engine could not do its job for a reason other than the
// model: a thread, a pipe or the clasp child failed, or memory ran out.
inline constexpr std::string_view kInternalFailure = "internal solver failure: ";

// A response carrying a full solution; `bound` is the best objective bound (the objective itself
// when optimal).
CpSolverResponse solution_response(const CpModelProto& model, std::span<const std::int64_t> values,
                                   Int128 inner, CpSolverStatus status, double bound,
                                   double wall_time);
// UNKNOWN: a stop came before the search began.
CpSolverResponse stopped_before_search_response(double wall_time);
// UNKNOWN, with kInternalFailure and the cause as solution_info.
CpSolverResponse internal_failure_response(std::string_view cause, double wall_time);

// The hint when it names every variable and is a solution of the model; nothing otherwise.
std::optional<std::vector<std::int64_t>> hinted_solution(const CpModelProto& model);

// ---- hint_completion.cpp --------------------------------------------------------------------

// A hint that names only some variables (the decisions, say), completed: the named variables
// fixed, the domains narrowed over the rows, every other variable at the end of its narrowed
// domain that the objective prefers (the lower end when it does not care). Nothing when the
// hint is empty, breaks a domain or a row, or the completion is no solution of the model.
std::optional<std::vector<std::int64_t>> completed_hint(const CpModelProto& model,
                                                        const LinearRows& rows,
                                                        const std::atomic<bool>* stop);

// ---- solution_check.cpp ---------------------------------------------------------------------

// The first rule of a valid model that a full assignment breaks; nothing when it is a solution.
std::optional<std::string> find_solution_violation(const CpModelProto& model,
                                                   std::span<const std::int64_t> values);

// ---- clasp_output_parser.cpp ----------------------------------------------------------------

enum class ClaspResult { kNone, kSatisfiable, kUnsatisfiable, kOptimumFound, kUnknown };

class ClaspOutputListener {
 public:
  virtual ~ClaspOutputListener() = default;
  virtual void on_model(std::span<const std::int32_t> true_atoms) = 0;
  // A proven lower bound on clasp's cost.
  virtual void on_lower_bound(std::int64_t cost) = 0;
  // Every line that is neither a model nor an answer header.
  virtual void on_other_line(std::string_view line) = 0;
};

// Reads clasp's default text output as it arrives, line by line.
class ClaspOutputParser {
 public:
  void feed(std::string_view bytes, ClaspOutputListener& listener);
  // Handles a last line without its newline once the output has ended.
  void finish(ClaspOutputListener& listener);

  ClaspResult result() const { return result_; }
  bool interrupted() const { return interrupted_; }
  // Set when a model line did not read as a list of atoms.
  const std::optional<std::string>& format_error() const { return format_error_; }

 private:
  void handle_line(std::string_view line, ClaspOutputListener& listener);
  void handle_model_line(std::string_view line, ClaspOutputListener& listener);

  std::string partial_line_;
  bool expect_model_line_ = false;
  std::vector<std::int32_t> atoms_;
  ClaspResult result_ = ClaspResult::kNone;
  bool interrupted_ = false;
  std::optional<std::string> format_error_;
};

// ---- clasp_arguments.cpp --------------------------------------------------------------------

struct SearchSettings {
  std::optional<double> time_limit;  // seconds
  bool log_search_progress = false;
  bool optimize_with_core = false;
  int threads = 1;
};

inline constexpr int kMaxClaspThreads = 64;
inline constexpr int kMaxDefaultThreads = 8;

// num_workers <= 0 or unset: the threads available to the process, at most 8.
SearchSettings search_settings(const SatParameters& parameters, int available_threads);
// Round 0 is the first search; later rounds start again from the best solution found.
std::vector<std::string> clasp_arguments(const SearchSettings& settings, bool with_hint, int round);

// ---- solver_program.cpp ---------------------------------------------------------------------

// clasp beside the executable first, then in the absolute directories of PATH.
std::expected<std::filesystem::path, std::string> locate_clasp(
    std::string_view path_variable, const std::filesystem::path& executable_directory);
std::expected<std::filesystem::path, std::string> locate_clasp();

// ---- clasp_process.cpp ----------------------------------------------------------------------

// One clasp child: program on its standard input (a socket, so that a write to a child that
// has died fails with EPIPE instead of raising SIGPIPE), models on its standard output. The
// child is always reaped: the destructor kills and waits for one still running.
class ClaspProcess {
 public:
  static std::expected<ClaspProcess, std::string> start(const std::filesystem::path& program,
                                                        const std::vector<std::string>& arguments);
  ClaspProcess(ClaspProcess&& other) noexcept;
  ClaspProcess& operator=(ClaspProcess&&) = delete;
  ~ClaspProcess();

  int input_fd() const { return input_fd_; }
  int output_fd() const { return output_fd_; }
  int error_fd() const { return error_fd_; }
  void close_input();
  void close_output();
  void close_error();

  void send_signal(int signal) const;
  // Waits for the child to end, killing it when it has not ended by the time given.
  int wait(std::chrono::steady_clock::time_point kill_at);

 private:
  ClaspProcess(pid_t pid, int input_fd, int output_fd, int error_fd);

  pid_t pid_ = -1;  // -1 once reaped
  int input_fd_ = -1;
  int output_fd_ = -1;
  int error_fd_ = -1;
};

// ---- wake_signal.cpp ------------------------------------------------------------------------

// Wakes the search loop of a solve from any thread.
class WakeSignal {
 public:
  static std::expected<WakeSignal, std::string> create();
  WakeSignal(WakeSignal&& other) noexcept;
  WakeSignal& operator=(WakeSignal&&) = delete;
  ~WakeSignal();
  void notify() const;
  void drain() const;
  int fd() const { return fd_; }

 private:
  explicit WakeSignal(int fd) : fd_(fd) {}
  int fd_ = -1;
};

// ---- search_run.cpp -------------------------------------------------------------------------

class SolutionCallback {
 public:
  virtual ~SolutionCallback() = default;
  // Called on the solving thread for every strictly improving solution, one at a time.
  virtual void on_solution(const CpSolverResponse& response) = 0;
};

struct SearchContext {
  const CpModelProto& model;
  const AspifProgram& program;
  const SearchSettings& settings;
  SolutionCallback* callback;  // null for none
  const std::atomic<bool>& stop_requested;
  const WakeSignal& wake;
  std::chrono::steady_clock::time_point start;
  LocalSearchRace* local_search = nullptr;  // racing clasp from the start; null for none
  // A solution already reported (the hinted one), to improve on; null for none.
  const std::vector<std::int64_t>* incumbent = nullptr;
};

// Runs clasp on the program until it ends, is stopped or reaches the deadline; an
// optimisation that stalls is started again from its best solution.
CpSolverResponse run_search(const SearchContext& context, const std::filesystem::path& clasp);

// ---- engine.cpp -----------------------------------------------------------------------------

// One solver session: parameters, the solution callback, and the sticky stop request. Creating
// one takes no file descriptor: the wake signal is made by the first solve, so that a process
// out of descriptors gets an error response instead of no session.
class Engine {
 public:
  static std::unique_ptr<Engine> create();

  void set_parameters(const SatParameters& parameters) { parameters_ = parameters; }
  // The callback of the coming solves (null for none); not owned, it must outlive them.
  void set_solution_callback(SolutionCallback* callback) { callback_ = callback; }
  // How the local search's thread is started (std::thread unless replaced).
  void set_thread_starter(ThreadStarter starter) { start_thread_ = std::move(starter); }
  // Blocks until the search ends. Validation failures are MODEL_INVALID responses.
  CpSolverResponse solve(const CpModelProto& model);
  // Any thread, any time; a stop before the solve keeps the solve from starting.
  void stop_search();
  bool stop_requested() const { return stop_requested_.load(); }

 private:
  Engine() = default;
  // The wake signal, made on first use; an error when no descriptor is left.
  std::expected<const WakeSignal*, std::string> wake_signal();

  SatParameters parameters_;
  SolutionCallback* callback_ = nullptr;
  ThreadStarter start_thread_ = start_thread;
  std::atomic<bool> stop_requested_{false};
  std::mutex wake_mutex_;
  std::unique_ptr<WakeSignal> wake_;  // guarded by wake_mutex_
};

}  // namespace tessaryn::cp_sat::engine
