/*
 * Holds the demo school's raw content as compile-time tables: subjects, periods, rooms, teachers,
 * class groups, curricula and electives. The tables refer to each other by text, not by index or
 * id: a subject names its department, a curriculum or elective names its level and subjects, and a
 * specialised room names the subjects it serves. A name must therefore be spelled the same,
 * accents included, wherever it is used as a key. The numbers are tied together too, since weekly
 * slots, group sizes, room capacities and teacher counts have to fit one another.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The fixed tables of the demo school.
namespace tessaryn::application::demo_data {

// The department columns of kSubjects and kTeacherRows repeat these strings exactly. Renaming one
// here means renaming it in both tables, or their rows point at a department that is not listed.
inline constexpr std::array<std::string_view, 8> kDepartments = {
    "Matemáticas",
    "Lengua y Literatura",
    "Lenguas Extranjeras",
    "Ciencias Naturales",
    "Ciencias Sociales y Humanidades",
    "Tecnología e Informática",
    "Educación Física",
    "Artes",
};

struct SubjectRow {
  std::string_view name;
  std::string_view department;
};
// Names are unique here, and the room, curriculum and elective tables use them as keys. Keep the
// explicit size in step with the rows: one row too many fails to compile, but one too few leaves a
// last entry with an empty name and department.
inline constexpr std::array<SubjectRow, 27> kSubjects = {{
    {"Matemáticas", "Matemáticas"},
    {"Matemáticas Aplicadas a las CCSS", "Matemáticas"},
    {"Lengua Castellana y Literatura", "Lengua y Literatura"},
    {"Valenciano: Lengua y Literatura", "Lengua y Literatura"},
    {"Inglés", "Lenguas Extranjeras"},
    {"Francés", "Lenguas Extranjeras"},
    {"Geografía e Historia", "Ciencias Sociales y Humanidades"},
    {"Historia del Mundo Contemporáneo", "Ciencias Sociales y Humanidades"},
    {"Historia de España", "Ciencias Sociales y Humanidades"},
    {"Historia del Arte", "Ciencias Sociales y Humanidades"},
    {"Filosofía", "Ciencias Sociales y Humanidades"},
    {"Historia de la Filosofía", "Ciencias Sociales y Humanidades"},
    {"Latín", "Ciencias Sociales y Humanidades"},
    {"Griego", "Ciencias Sociales y Humanidades"},
    {"Economía", "Ciencias Sociales y Humanidades"},
    {"Valores Éticos / Religión", "Ciencias Sociales y Humanidades"},
    {"Biología y Geología", "Ciencias Naturales"},
    {"Física y Química", "Ciencias Naturales"},
    {"Anatomía Aplicada", "Ciencias Naturales"},
    {"Tecnología", "Tecnología e Informática"},
    {"Informática", "Tecnología e Informática"},
    {"Tecnología e Ingeniería", "Tecnología e Informática"},
    {"Educación Física", "Educación Física"},
    {"Plástica y Visual", "Artes"},
    {"Música", "Artes"},
    {"Dibujo Técnico", "Artes"},
    {"Cultura Audiovisual", "Artes"},
}};

// The seven class periods of every day, in time order: start and end as hour and minute.
struct Period {
  std::uint8_t start_hour, start_minute, end_hour, end_minute;
};
// Each period lasts 50 minutes. Three run without a gap from 8:00 to 10:30 and four from 11:00 to
// 14:20, which leaves exactly the half hour of kRecess free. Over a five-day week that is 7 x 5 =
// 35 class slots.
inline constexpr std::array<Period, 7> kClassPeriods = {{
    {8, 0, 8, 50},
    {8, 50, 9, 40},
    {9, 40, 10, 30},
    {11, 0, 11, 50},
    {11, 50, 12, 40},
    {12, 40, 13, 30},
    {13, 30, 14, 20},
}};
// Kept apart from kClassPeriods, so a loop over the class periods does not meet it. It has to fill
// the gap between the third period and the fourth.
inline constexpr Period kRecess = {10, 30, 11, 0};

// More than the 29 class groups that kClassGroupLevels yields, so there is a general room for each
// group and 11 to spare.
inline constexpr int kGeneralRooms = 40;
inline constexpr std::int32_t kGeneralRoomCapacity = 30;

struct SpecialisedRoom {
  std::string_view name;
  std::int32_t capacity;
  // Three is the most subjects one room serves in the table. Aggregate initialisation pads a
  // shorter list with empty views, so a reader has to skip them.
  std::array<std::string_view, 3> subjects;  // empty names unused
};
// Eleven of these rooms hold 24, exactly one full group, so raising kStudentsPerGroup even to 25
// would make a group too large for them. The two sports spaces hold 60, enough for two groups at
// once (2 x 24 = 48).
inline constexpr std::array<SpecialisedRoom, 16> kSpecialisedRooms = {{
    {"Laboratorio de Biología 1", 24, {"Biología y Geología", "Anatomía Aplicada"}},
    {"Laboratorio de Biología 2", 24, {"Biología y Geología", "Anatomía Aplicada"}},
    {"Laboratorio de Física 1", 24, {"Física y Química"}},
    {"Laboratorio de Física 2", 24, {"Física y Química"}},
    {"Gimnasio Principal", 60, {"Educación Física"}},
    {"Pistas Exteriores", 60, {"Educación Física"}},
    {"Aula de Informática 1", 24, {"Informática", "Tecnología", "Tecnología e Ingeniería"}},
    {"Aula de Informática 2", 24, {"Informática", "Tecnología", "Tecnología e Ingeniería"}},
    {"Taller de Tecnología", 24, {"Tecnología", "Tecnología e Ingeniería"}},
    {"Aula de Plástica 1", 24, {"Plástica y Visual", "Dibujo Técnico"}},
    {"Aula de Plástica 2", 24, {"Plástica y Visual", "Dibujo Técnico"}},
    {"Aula de Plástica 3", 24, {"Plástica y Visual", "Dibujo Técnico"}},
    {"Aula de Dibujo Técnico", 24, {"Dibujo Técnico"}},
    {"Aula de Música 1", 30, {"Música"}},
    {"Aula de Música 2", 30, {"Música"}},
    {"Aula de Audiovisuales", 30, {"Cultura Audiovisual"}},
}};

// Rows of teachers sharing a department and a speciality label, in table order.
struct TeacherRows {
  int count;
  std::string_view department;
  // Free text, not a key into kSubjects: "Geo/Hist" and "Fís/Quím", for example, match no subject
  // name.
  std::string_view label;
};
// The counts add up to 62, the size of kTeacherPeople, so changing a count means adding or
// removing a person too. They also have to cover the teaching load: 29 groups with 4 weekly maths
// slots each need 116, against the 8 x 22 = 176 that the maths teachers can carry under
// kTeacherCapacity.
inline constexpr std::array<TeacherRows, 21> kTeacherRows = {{
    {8, "Matemáticas", "Matemáticas"},
    {6, "Lengua y Literatura", "Lengua Castellana"},
    {6, "Lengua y Literatura", "Valencià"},
    {6, "Lenguas Extranjeras", "Inglés"},
    {2, "Lenguas Extranjeras", "Francés"},
    {4, "Ciencias Sociales y Humanidades", "Geo/Hist"},
    {1, "Ciencias Sociales y Humanidades", "Hist. España"},
    {2, "Ciencias Sociales y Humanidades", "Filosofía"},
    {2, "Ciencias Sociales y Humanidades", "Latín/Griego"},
    {1, "Ciencias Sociales y Humanidades", "Economía"},
    {1, "Ciencias Sociales y Humanidades", "Religión"},
    {1, "Ciencias Sociales y Humanidades", "Hist. Arte"},
    {4, "Ciencias Naturales", "Biología"},
    {4, "Ciencias Naturales", "Fís/Quím"},
    {2, "Tecnología e Informática", "Tecnología"},
    {2, "Tecnología e Informática", "Informática"},
    {4, "Educación Física", "Ed. Física"},
    {2, "Artes", "Plástica"},
    {1, "Artes", "Dib. Técnico"},
    {2, "Artes", "Música"},
    {1, "Artes", "Cultura Audiovisual"},
}};

// Fictitious people, one per teacher row.
inline constexpr std::array<std::string_view, 62> kTeacherPeople = {
    "Lucía Ferrer",     "Javier Soler",   "Marta Vidal",      "Andrés Navarro",  "Elena Rubio",
    "Pablo Serrano",    "Clara Molina",   "Sergio Ortega",    "Inés Castillo",   "Raúl Delgado",
    "Nuria Romero",     "Óscar Marín",    "Alba Garrido",     "Héctor Cano",     "Pau Ribes",
    "Empar Climent",    "Vicent Albiol",  "Neus Borràs",      "Joan Llopis",     "Amparo Sanchis",
    "Laura Prieto",     "Daniel Méndez",  "Sara Iglesias",    "Tomás Herrera",   "Irene Campos",
    "Jorge Vega",       "Camille Durand", "Hugo Lambert",     "Rosa Fuentes",    "Miguel Carrasco",
    "Julia Santos",     "Álvaro León",    "Carmen Domínguez", "Ignacio Paredes", "Beatriz Lozano",
    "Fernando Cabrera", "Silvia Aguilar", "Ramón Esteve",     "Teresa Gil",      "Adrián Blasco",
    "Paula Moya",       "Víctor Rojas",   "Cristina Pastor",  "Manuel Crespo",   "Eva Montero",
    "Luis Beltrán",     "Rocío Gallego",  "Alberto Peña",     "Diego Benítez",   "Natalia Cortés",
    "Rubén Vicente",    "Lorena Mora",    "Iván Santana",     "Patricia Calvo",  "Gonzalo Duran",
    "Mireia Roig",      "Celia Arias",    "Mario Bravo",      "Ángela Nieto",    "Samuel Parra",
    "Olga Ibáñez",      "Enrique Sáez",
};

inline constexpr std::int32_t kStudentsPerGroup = 24;

struct ClassGroupLevel {
  std::string_view level;
  // One class group per character, so "ABC" stands for three groups.
  std::string_view letters;
};
// Gives 4 x 5 + 2 + 3 + 2 + 2 = 29 class groups. kCurricula and kElectives repeat the level text
// as their key, so a level added here needs a curriculum row as well.
inline constexpr std::array<ClassGroupLevel, 8> kClassGroupLevels = {{
    {"1º ESO", "ABCDE"},
    {"2º ESO", "ABCDE"},
    {"3º ESO", "ABCDE"},
    {"4º ESO", "ABCDE"},
    {"1º BACH CT", "AB"},
    {"1º BACH HCS", "ABC"},
    {"2º BACH CT", "AB"},
    {"2º BACH HCS", "AB"},
}};

struct CurriculumEntry {
  std::string_view subject;
  std::int32_t weekly_slots;
};
struct Curriculum {
  std::string_view level;
  // The "3º ESO" row fills all twelve places, so one more subject there needs a larger array.
  // Shorter lists end in entries with an empty subject and 0 slots.
  std::array<CurriculumEntry, 12> entries;  // empty subjects unused
};
// One row for each level of kClassGroupLevels, in the same order. A level's slots here plus those
// of its electives, each elective row counted once, come to 34: 32 + 2 for the first three ESO
// levels, 28 + 3 + 3 for the fourth and 30 + 4 for each BACH level. In a 35-slot week that leaves
// one slot free, so two more slots on a level would overfill it.
inline constexpr std::array<Curriculum, 8> kCurricula = {{
    {"1º ESO",
     {{{"Matemáticas", 4},
       {"Lengua Castellana y Literatura", 4},
       {"Valenciano: Lengua y Literatura", 4},
       {"Inglés", 4},
       {"Geografía e Historia", 3},
       {"Biología y Geología", 3},
       {"Educación Física", 2},
       {"Tecnología", 2},
       {"Música", 2},
       {"Plástica y Visual", 2},
       {"Valores Éticos / Religión", 2}}}},
    {"2º ESO",
     {{{"Matemáticas", 4},
       {"Lengua Castellana y Literatura", 4},
       {"Valenciano: Lengua y Literatura", 4},
       {"Inglés", 4},
       {"Geografía e Historia", 3},
       {"Física y Química", 3},
       {"Educación Física", 2},
       {"Tecnología", 2},
       {"Música", 2},
       {"Plástica y Visual", 2},
       {"Valores Éticos / Religión", 2}}}},
    {"3º ESO",
     {{{"Matemáticas", 4},
       {"Lengua Castellana y Literatura", 4},
       {"Valenciano: Lengua y Literatura", 4},
       {"Inglés", 4},
       {"Geografía e Historia", 3},
       {"Biología y Geología", 2},
       {"Física y Química", 2},
       {"Educación Física", 2},
       {"Tecnología", 2},
       {"Música", 1},
       {"Plástica y Visual", 2},
       {"Valores Éticos / Religión", 2}}}},
    {"4º ESO",
     {{{"Matemáticas", 4},
       {"Lengua Castellana y Literatura", 4},
       {"Valenciano: Lengua y Literatura", 3},
       {"Inglés", 3},
       {"Geografía e Historia", 3},
       {"Educación Física", 2},
       {"Filosofía", 2},
       {"Plástica y Visual", 2},
       {"Música", 2},
       {"Informática", 2},
       {"Valores Éticos / Religión", 1}}}},
    {"1º BACH CT",
     {{{"Matemáticas", 4},
       {"Lengua Castellana y Literatura", 3},
       {"Valenciano: Lengua y Literatura", 3},
       {"Inglés", 3},
       {"Filosofía", 3},
       {"Educación Física", 2},
       {"Física y Química", 4},
       {"Biología y Geología", 4},
       {"Dibujo Técnico", 4}}}},
    {"1º BACH HCS",
     {{{"Matemáticas Aplicadas a las CCSS", 4},
       {"Lengua Castellana y Literatura", 3},
       {"Valenciano: Lengua y Literatura", 3},
       {"Inglés", 3},
       {"Filosofía", 3},
       {"Educación Física", 2},
       {"Historia del Mundo Contemporáneo", 4},
       {"Latín", 4},
       {"Economía", 4}}}},
    {"2º BACH CT",
     {{{"Matemáticas", 4},
       {"Lengua Castellana y Literatura", 4},
       {"Valenciano: Lengua y Literatura", 4},
       {"Inglés", 3},
       {"Historia de España", 3},
       {"Historia de la Filosofía", 3},
       {"Física y Química", 4},
       {"Biología y Geología", 5}}}},
    {"2º BACH HCS",
     {{{"Matemáticas Aplicadas a las CCSS", 4},
       {"Lengua Castellana y Literatura", 4},
       {"Valenciano: Lengua y Literatura", 4},
       {"Inglés", 3},
       {"Historia de España", 3},
       {"Historia de la Filosofía", 3},
       {"Historia del Arte", 4},
       {"Griego", 5}}}},
}};

struct ElectiveRow {
  std::string_view name;
  std::array<std::string_view, 2> subjects;
  std::int32_t weekly_slots;
  // Has to match a level of kClassGroupLevels. The row then covers five groups for "1º ESO", for
  // example, and two for "1º BACH CT".
  std::string_view level;  // every class group of the level takes part
};
// Every level has one elective except "4º ESO", which has two of 3 slots each. No elective subject
// also stands in the curriculum of its level, and a change to either table should keep the two
// apart.
inline constexpr std::array<ElectiveRow, 9> kElectives = {{
    {"Optativa 1º ESO", {"Francés", "Cultura Audiovisual"}, 2, "1º ESO"},
    {"Optativa 2º ESO", {"Francés", "Cultura Audiovisual"}, 2, "2º ESO"},
    {"Optativa 3º ESO", {"Francés", "Cultura Audiovisual"}, 2, "3º ESO"},
    {"Itinerario Científico 4º ESO", {"Biología y Geología", "Física y Química"}, 3, "4º ESO"},
    {"Itinerario Aplicado 4º ESO", {"Tecnología", "Francés"}, 3, "4º ESO"},
    {"Modalidad 1º BACH Ciencias y Tecnología",
     {"Anatomía Aplicada", "Cultura Audiovisual"},
     4,
     "1º BACH CT"},
    {"Modalidad 1º BACH Humanidades y CCSS", {"Griego", "Cultura Audiovisual"}, 4, "1º BACH HCS"},
    {"Modalidad 2º BACH Ciencias y Tecnología",
     {"Tecnología e Ingeniería", "Dibujo Técnico"},
     4,
     "2º BACH CT"},
    {"Modalidad 2º BACH Humanidades y CCSS", {"Latín", "Economía"}, 4, "2º BACH HCS"},
}};

// A teacher may carry at most this many weekly slots while the demo is assigned.
inline constexpr std::int32_t kTeacherCapacity = 22;

}  // namespace tessaryn::application::demo_data
