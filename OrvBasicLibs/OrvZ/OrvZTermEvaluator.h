// The numeric edit controls and the colour library know the expression evaluator of the basic
// library under this name; it is the same calculator (OrvZTermCalc), so there is one parser and one
// set of reading rules for every expression the program evaluates.
//
// The evaluator state as its users see it maps onto the calculator like this: the expression text
// is the calculator's expression, the second text its postfix text, the term list its postfix list
// (an OrvZTermList, copied with CopyTerms for each evaluation), and the operator stack its operator
// stack (none, capacity 0 and depth 0 until a parse allocates 200 entries). The destructor frees the
// operator stack first and then destroys the term list, the second text and the expression text.
// The three evaluation values of the original layout are not kept: nothing reads them.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZTermCalc.h"

using OrvZTermEvaluator = OrvZTermCalc;
