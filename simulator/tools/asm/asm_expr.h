// Expressions: terms, number forms and the four precedence levels.
#pragma once

#include <cstdint>

// Returns the text at the character that ended the expression, or none on a
// syntax fault. An expression that meets an undefined symbol or a zero
// divisor is not known and gives 0.
const char* EvaluateExpression(const char* text, int32_t* value, bool* known, uint32_t* code);
const char* EvaluateTerm(const char* text, uint32_t* value, bool* known, uint32_t* code);
int OperatorPrecedence(char op);
// 32-bit arithmetic with wrap-around; 770 for a zero divisor, else 0.
uint32_t ApplyOperator(uint32_t left, uint32_t right, char op, uint32_t* result);
