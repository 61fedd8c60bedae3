// Translation of a checked model into clasp's aspif format:
// - every variable [lo, hi], narrowed by bound propagation first, becomes hi - lo order atoms [x >=
// lo + k], all free in one choice
//   rule, with [x >= k + 1] -> [x >= k];
// - every linear constraint and at_most_one becomes integrity constraints over weight bodies
//   with positive weights (negative ones move onto the negated atom), the common divisor
//   taken out, and short forms for bodies that are plain clauses;
// - the objective becomes one minimize statement, a hint domain-heuristic sign modifiers (kept
//   apart, so that a search can start again from another hint);
// - each atom is shown under its own number, so that printed models list the true atoms.

#include <algorithm>
#include <charconv>
#include <numeric>

#include "cp_sat/src/engine/aspif_translation.hpp"
#include "cp_sat/src/engine/domain_propagation.hpp"
#include "cp_sat/src/engine/engine_common.hpp"
#include "cp_sat/src/engine/text.hpp"
#include "cp_sat/src/engine/weighted_sum.hpp"

namespace tessaryn::cp_sat::engine {
namespace {

// Constraints compare the sum of a body's weights with this, the objective each weight alone.
constexpr Int128 kMaxClaspWeight = INT32_MAX;
// Sign modifiers of a hint win over the objective's.
constexpr Int128 kHintPriority = 1;
// Since gcd(a, 0) is a, a fold over weights can start from 0; over no weights it stays 0, which
// must not be divided by.
Int128 gcd(Int128 a, Int128 b) {
  while (b != 0) {
    const Int128 rest = a % b;
    a = b;
    b = rest;
  }
  return a;
}

// Appends space-separated numbers to a string it refers to but does not own. Text appended
// directly to that string between calls lands in the right place.
class AspifWriter {
 public:
  explicit AspifWriter(std::string& out) : out_(out) {}

  // The value must fit in 64 bits, as it is narrowed before printing.
  AspifWriter& number(Int128 value) {
    char buffer[48];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::int64_t>(value));
    out_.append(buffer, static_cast<std::size_t>(result.ptr - buffer));
    out_.push_back(' ');
    return *this;
  }
  void end_line() {
    // Each number leaves a space behind it; the last one of the line is dropped here.
    if (!out_.empty() && out_.back() == ' ') out_.pop_back();
    out_.push_back('\n');
  }

 private:
  std::string& out_;
};

// Serves one translation: translate() moves the finished program out. The model, the stop flag and
// the constraint list are only referred to and must outlive the call.
class Translator {
 public:
  // Writes the listed constraints only, when there is a list.
  Translator(const CpModelProto& model, Domains domains, const std::atomic<bool>* stop,
             std::optional<std::span<const std::int32_t>> constraints)
      : model_(model), domains_(std::move(domains)), stop_(stop), constraints_(constraints) {}

  // Variables are encoded first, because the rules, the sums and the hint all look up atoms in
  // program_.variables. The header has to open the text. An error discards the whole program, so
  // helpers may return with a line half written.
  std::expected<AspifProgram, std::string> translate() {
    const std::int32_t atoms = encode_variables();
    if (stopped()) return std::unexpected(std::string(kTranslationStopped));
    program_.text.reserve(static_cast<std::size_t>(atoms) * 24 + 64);
    program_.text += "asp 1 0 0\n";
    write_choice_rule(atoms);
    write_order_rules();
    WeightedSumBuilder sums(program_.variables, atoms);
    // No list means all constraints of the model; an empty list means none. The objective is
    // written in either case.
    const auto count =
        static_cast<std::size_t>(constraints_ ? constraints_->size() : model_.constraints_size());
    for (std::size_t i = 0; i < count; ++i) {
      // The first pass checks as well, since i is 0 there.
      if (i % kConstraintsBetweenStopChecks == 0 && stopped()) {
        return std::unexpected(std::string(kTranslationStopped));
      }
      const int index = constraints_ ? (*constraints_)[i] : static_cast<int>(i);
      if (auto error = write_constraint(sums, index)) return std::unexpected(*error);
    }
    if (model_.has_objective()) {
      if (auto error = write_objective(sums)) return std::unexpected(*error);
    }
    write_show_statements(atoms);
    // A part of the model is searched from a solution of its own, not from the model's hint.
    if (!constraints_) write_hint();
    // A member is not moved implicitly on return, so without std::move the whole text would be
    // copied.
    return std::move(program_);
  }

 private:
  // Returns an error text, or nothing on success. A constraint of neither kind adds nothing to the
  // program.
  std::optional<std::string> write_constraint(WeightedSumBuilder& sums, int index) {
    const ConstraintProto& constraint = model_.constraints(index);
    if (constraint.has_linear()) {
      const LinearConstraintProto& linear = constraint.linear();
      return write_range(sums.build(as_span(linear.vars()), as_span(linear.coeffs())),
                         linear.domain(0), linear.domain(1), PartName{"constraint", index});
    }
    if (constraint.has_at_most_one()) {
      // The lowest 64-bit value as lower bound leaves only the upper side to be written.
      return write_range(sums.build_from_literals(as_span(constraint.at_most_one().literals())),
                         INT64_MIN, 1, PartName{"constraint", index});
    }
    return std::nullopt;
  }

  // Returns the number of atoms, numbered from 1. A domain [3, 6] that starts at atom 1 gets atoms
  // 1 to 3 for x >= 4, x >= 5 and x >= 6, and the next variable starts at 4. The widths of all
  // domains together must fit in 32 bits.
  std::int32_t encode_variables() {
    std::int32_t next_atom = 1;
    // Fills index 0, which is no atom, so that the table can be indexed by atom number.
    program_.atom_variable.push_back(-1);
    // A variable that propagation fixed needs no atom.
    for (const auto& [lower, upper] : domains_) {
      const auto var = static_cast<std::int32_t>(program_.variables.size());
      const auto count = static_cast<std::int32_t>(upper - lower);
      // Pushed for fixed variables too, with a count of 0, so that the index stays the variable's
      // number.
      program_.variables.push_back({lower, next_atom, count});
      program_.atom_variable.insert(program_.atom_variable.end(), count, var);
      next_atom += count;
    }
    return next_atom - 1;
  }

  // An atom that no rule can derive is false in every answer set, so the order atoms need this
  // choice to be free. Three atoms give "1 1 3 1 2 3 0 0": a choice head of three atoms and an
  // empty body.
  void write_choice_rule(std::int32_t atoms) {
    if (atoms == 0) return;
    AspifWriter line(program_.text);
    line.number(1).number(1).number(atoms);
    for (std::int32_t atom = 1; atom <= atoms; ++atom) line.number(atom);
    line.number(0).number(0).end_line();
  }

  // Forbids an atom without its predecessor, so the true atoms of a variable form a prefix and
  // their number plus the lower bound is its value. For atoms 1 to 3 the lines are "1 0 0 0 2 2
  // -1" and "1 0 0 0 2 3 -2".
  void write_order_rules() {
    AspifWriter line(program_.text);
    for (const VariableEncoding& encoding : program_.variables) {
      for (std::int32_t k = 1; k < encoding.atom_count; ++k) {
        const std::int32_t atom = encoding.first_atom + k;
        line.number(1).number(0).number(0).number(0).number(2).number(atom).number(-(atom - 1));
        line.end_line();
      }
    }
  }

  // lo <= sum <= hi as integrity constraints.
  std::optional<std::string> write_range(const WeightedSum& sum, Int128 lo, Int128 hi,
                                         PartName owner) {
    // Weights are positive, so the sum without its constant runs from 0 to total. Take 2a + 3b + 1
    // in [3, 5]: total is 5, lower 2 and upper 4. The lower side forbids 2(not a) + 3(not b) >= 4,
    // both false; the upper side forbids 2a + 3b >= 5, both true. Exactly one of a and b remains.
    Int128 total = 0;
    for (const WeightedSum::Term& term : sum.terms) total += term.weight;
    const Int128 lower = lo - sum.constant;
    const Int128 upper = hi - sum.constant;
    // Past this test the bounds handed to write_forbidden_sum lie between 1 and total, as it
    // requires.
    if (lower > upper || lower > total || upper < 0) {
      write_falsity();
      return std::nullopt;
    }
    if (lower > 0) {
      // sum <= lower - 1 is the same as sum(weight * not literal) >= total - lower + 1.
      std::vector<WeightedSum::Term> negated = sum.terms;
      for (WeightedSum::Term& term : negated) term.literal = -term.literal;
      if (auto error = write_forbidden_sum(negated, total - lower + 1, owner)) return error;
    }
    if (upper < total) {
      if (auto error = write_forbidden_sum(sum.terms, upper + 1, owner)) return error;
    }
    return std::nullopt;
  }

  // An integrity constraint with an empty body is violated by any assignment, so an impossible
  // range makes the program unsatisfiable instead of failing the translation.
  void write_falsity() { program_.text += "1 0 0 0 0\n"; }

  // :- bound <= sum(weight * literal), for 1 <= bound <= the sum of the weights.
  std::optional<std::string> write_forbidden_sum(std::span<const WeightedSum::Term> terms,
                                                 Int128 bound, PartName owner) {
    // The bound is at least 1 and at most the sum of the weights, so there is a term and the
    // divisor ends up above 0.
    Int128 divisor = 0;
    for (const WeightedSum::Term& term : terms) divisor = gcd(term.weight, divisor);
    // Sums are multiples of the divisor, so rounding the bound up loses nothing. Weights 4, 6 and
    // 30 with bound 9 have divisor 2 and become 2, 3 and 15 with bound 5.
    const Int128 scaled_bound = (bound + divisor - 1) / divisor;
    weights_.clear();
    Int128 total = 0;
    bool every_weight_reaches_bound = true;
    for (const WeightedSum::Term& term : terms) {
      // A weight above the bound decides no more than one equal to it, so the 15 above is cut to
      // 5. This also keeps large coefficients within clasp's range where the bound is small.
      const Int128 weight = std::min(term.weight / divisor, scaled_bound);
      every_weight_reaches_bound = every_weight_reaches_bound && weight == scaled_bound;
      weights_.push_back(weight);
      total += weight;
    }
    // The scaled bound is never above this total, so the one check covers it too.
    if (total > kMaxClaspWeight) {
      return concat(owner.text(), " has weights that sum to ", to_text(total),
                    " after reduction, beyond the solver's 32-bit range");
    }
    AspifWriter line(program_.text);
    if (every_weight_reaches_bound) {
      // Each literal alone reaches the bound, so each is forbidden by itself.
      for (const WeightedSum::Term& term : terms) {
        line.number(1).number(0).number(0).number(0).number(1).number(term.literal).end_line();
      }
    } else if (scaled_bound == total) {
      // Only all literals together reach the bound, so a plain conjunction replaces the weight
      // body.
      line.number(1).number(0).number(0).number(0).number(static_cast<Int128>(terms.size()));
      for (const WeightedSum::Term& term : terms) line.number(term.literal);
      line.end_line();
    } else {
      // The general case is a weight body: bound, number of terms, then literal and weight pairs.
      // The example above ends in "1 5 3" and its pairs with weights 2, 3 and 5.
      line.number(1).number(0).number(0).number(1).number(scaled_bound);
      line.number(static_cast<Int128>(terms.size()));
      for (std::size_t i = 0; i < terms.size(); ++i) {
        line.number(terms[i].literal).number(weights_[i]);
      }
      line.end_line();
    }
    return std::nullopt;
  }

  std::optional<std::string> write_objective(WeightedSumBuilder& sums) {
    const CpObjectiveProto& objective = model_.objective();
    WeightedSum sum = sums.build(as_span(objective.vars()), as_span(objective.coeffs()));
    // The objective's domain limits the cost itself, so it becomes an ordinary range over the same
    // sum.
    if (!objective.domain().empty()) {
      if (auto error = write_range(sum, objective.domain(0), objective.domain(1),
                                   PartName{"the objective domain"})) {
        return error;
      }
    }
    ObjectiveEncoding& encoding = program_.objective;
    // The minimize statement carries neither constant nor divisor, so both are kept to recover the
    // cost as cost_constant + cost_unit * clasp's value. Weights 300 and 2000 with constant 40
    // become 3 and 20 with unit 100; a value of 23 is a cost of 2340.
    encoding.cost_constant = sum.constant;
    // A constant objective leaves nothing to minimize, so no statement is written.
    if (sum.terms.empty()) return std::nullopt;
    Int128 divisor = 0;
    for (const WeightedSum::Term& term : sum.terms) divisor = gcd(term.weight, divisor);
    AspifWriter line(program_.text);
    line.number(2).number(0).number(static_cast<Int128>(sum.terms.size()));
    for (const WeightedSum::Term& term : sum.terms) {
      const Int128 weight = term.weight / divisor;
      if (weight > kMaxClaspWeight) {
        return concat("the objective has a weight of ", to_text(weight),
                      " after reduction, beyond the solver's 32-bit range");
      }
      line.number(term.literal).number(weight);
    }
    line.end_line();
    write_objective_signs(sum);
    if (divisor > INT64_MAX) {
      return std::string("the objective's common divisor is beyond the 64-bit range");
    }
    encoding.has_minimize = true;
    encoding.cost_unit = static_cast<std::int64_t>(divisor);
    return std::nullopt;
  }

  // Every literal the objective pays for is tried false first: without it clasp's first
  // solutions leave most of what the objective counts (lessons, for one) for the descent.
  void write_objective_signs(const WeightedSum& sum) {
    AspifWriter line(program_.objective_signs);
    for (const WeightedSum::Term& term : sum.terms) {
      const std::int32_t atom = term.literal > 0 ? term.literal : -term.literal;
      // A negated literal is false when its atom is true, hence the flipped sign.
      line.number(7).number(1).number(atom).number(term.literal > 0 ? -1 : 1);
      // Priority 0 is below kHintPriority, so a hint on the same atom prevails.
      line.number(0).number(0).end_line();
    }
  }

  // The hint as sign modifiers; a repeated variable takes its last value.
  void write_hint() {
    if (!model_.has_solution_hint()) return;
    const PartialVariableAssignment& hint = model_.solution_hint();
    // Variables the hint leaves out stay empty and get no directive.
    std::vector<std::optional<std::int64_t>> hinted(program_.variables.size());
    for (int i = 0; i < hint.vars_size(); ++i) hinted[hint.vars(i)] = hint.values(i);
    program_.hint_text = sign_directives(program_, hinted);
  }

  void write_show_statements(std::int32_t atoms) {
    char name[16];
    AspifWriter line(program_.text);
    for (std::int32_t atom = 1; atom <= atoms; ++atom) {
      const auto result = std::to_chars(name, name + sizeof name, atom);
      // The name is preceded by its length: atom 12 is written as "4 2 12 1 12".
      line.number(4).number(result.ptr - name);
      program_.text.append(name, static_cast<std::size_t>(result.ptr - name));
      program_.text.push_back(' ');
      line.number(1).number(atom).end_line();
    }
  }

  // Without a flag the translation cannot be stopped.
  bool stopped() const { return stop_ != nullptr && stop_->load(); }

  const CpModelProto& model_;
  Domains domains_;
  const std::atomic<bool>* stop_;
  std::optional<std::span<const std::int32_t>> constraints_;
  AspifProgram program_;
  std::vector<Int128> weights_;
};

}  // namespace

// Values are indexed by variable and may be fewer than the variables, but not more; an empty entry
// leaves that variable's atoms without a directive.
std::string sign_directives(const AspifProgram& program,
                            std::span<const std::optional<std::int64_t>> values) {
  std::string text;
  AspifWriter line(text);
  for (std::size_t var = 0; var < values.size(); ++var) {
    if (!values[var]) continue;
    const VariableEncoding& encoding = program.variables[var];
    // With lower bound 3 and three atoms, the value 5 gives signs 1, 1, -1. A value outside the
    // narrowed domain acts like the nearest end: 9 sets all three to 1, and 0 all to -1.
    for (std::int32_t k = 0; k < encoding.atom_count; ++k) {
      // Atom k stands for x >= lower + k + 1.
      const bool holds = Int128{*values[var]} >= Int128{encoding.lower} + k + 1;
      line.number(7).number(1).number(encoding.first_atom + k).number(holds ? 1 : -1);
      line.number(kHintPriority).number(0).end_line();
    }
  }
  return text;
}

// The program text lacks its closing "0" line until here, so a hint can be put in between without
// translating again. The parts refer to the program and the hint, which must outlive them. The
// program's own hint_text and objective_signs are not added.
ProgramParts program_parts(const AspifProgram& program, std::string_view hint) {
  return {program.text, hint, "0\n"};
}

std::string complete_program(const AspifProgram& program, std::string_view hint) {
  const ProgramParts parts = program_parts(program, hint);
  std::string text;
  text.reserve(parts[0].size() + parts[1].size() + parts[2].size());
  for (std::string_view part : parts) text.append(part);
  return text;
}

// Propagation saves atoms: a domain [0, 10] narrowed to [2, 5] takes 3 instead of 10.
std::expected<AspifProgram, std::string> translate_to_aspif(const CpModelProto& model,
                                                            DomainNarrowing narrowing,
                                                            const std::atomic<bool>* stop) {
  Domains domains = narrowing == DomainNarrowing::kPropagate ? propagate_domains(model, stop)
                                                             : model_domains(model);
  return translate_to_aspif(model, std::move(domains), stop);
}

// The domains must follow the order of the model's variables, as their position becomes the
// variable's index.
std::expected<AspifProgram, std::string> translate_to_aspif(const CpModelProto& model,
                                                            Domains domains,
                                                            const std::atomic<bool>* stop) {
  return Translator(model, std::move(domains), stop, std::nullopt).translate();
}

// Writes only the constraints at the given indices and leaves hint_text empty, even when the model
// has a hint.
std::expected<AspifProgram, std::string> translate_to_aspif(
    const CpModelProto& model, Domains domains, const std::atomic<bool>* stop,
    std::span<const std::int32_t> constraints) {
  return Translator(model, std::move(domains), stop, constraints).translate();
}

}  // namespace tessaryn::cp_sat::engine
