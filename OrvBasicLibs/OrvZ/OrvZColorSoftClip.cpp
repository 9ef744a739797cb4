#include "OrvBasicLibs/OrvZ/OrvZColorSoftClip.h"

#include <cstdlib>

namespace {

// 32-bit products and sums wrap as the integer pixel arithmetic always did; done through unsigned
// values so that an overflowing input is defined behaviour rather than undefined.
int32_t Mul(int32_t x, int32_t y) { return static_cast<int32_t>(static_cast<uint32_t>(x) * static_cast<uint32_t>(y)); }
int32_t Add(int32_t x, int32_t y) { return static_cast<int32_t>(static_cast<uint32_t>(x) + static_cast<uint32_t>(y)); }
int32_t Sub(int32_t x, int32_t y) { return static_cast<int32_t>(static_cast<uint32_t>(x) - static_cast<uint32_t>(y)); }

// Truncating division that cannot trap on the one overflowing quotient.
int32_t Div(int32_t x, int32_t y) { return y == -1 ? Sub(0, x) : x / y; }

int32_t ClampLow(int32_t v) { return v <= 0 ? 0 : v; }
int32_t ClampRange(int32_t v, int32_t maxValue) { return v <= 0 ? 0 : (v > maxValue ? maxValue : v); }

int64_t Abs64(int32_t v) { return std::llabs(static_cast<int64_t>(v)); }

constexpr int32_t kWeight[3] = {2, 5, 3};
constexpr int32_t kWhiteLimit = 65535;

void Whiten(int32_t* ch[3], int32_t value, int32_t maxValue, int32_t whiten) {
  int32_t v = maxValue;
  if (whiten > 0) {
    v = Add(maxValue, Mul(Sub(value, maxValue), whiten) / 48);
    if (v > kWhiteLimit) {
      v = kWhiteLimit;
    }
  }
  *ch[0] = *ch[1] = *ch[2] = v;
}

// Only channel n negative; f and s receive the lost luminance, f first (least-squares split).
void OneNegative(int32_t* ch[3], const int32_t orig[3], int n, int f, int s, int32_t luminance, int32_t hueLow) {
  int32_t& F = *ch[f];
  int32_t& S = *ch[s];
  *ch[n] = 0;
  const int32_t wn = kWeight[n];
  const int32_t wf = kWeight[f];
  const int32_t ws = kWeight[s];
  if (luminance > 0) {
    const int32_t l = Mul(Mul(wn, orig[n]), luminance) / 256;
    const int32_t t = Mul(wf, l) / (wf * wf + ws * ws);
    const int32_t fBefore = F;
    F = Add(F, t);
    if (F >= 0) {
      const int32_t r = Sub(l, Mul(wf, t));
      const int32_t sBefore = S;
      S = Add(S, r / ws);
      if (S < 0) {
        S = 0;
        F = Add(F, Add(r, Mul(ws, sBefore)) / wf);
        if (F < 0) {
          F = 0;
          return;
        }
      }
    } else {
      F = 0;
      S = Add(S, Add(l, Mul(wf, fBefore)) / ws);
      if (S < 0) {
        S = 0;
        return;
      }
    }
  }
  if (hueLow > 0) {
    OrvZColorSoftClipHueLow(F, S, wf, ws, Sub(orig[n], orig[f]), Sub(orig[n], orig[s]), hueLow);
  }
}

// Channels n1 and n2 negative, p the only receiver; m is the more negative channel (it stays 0) and
// k the other one, which the hue step may raise again.
void TwoNegative(int32_t* ch[3], const int32_t orig[3], int n1, int n2, int p, int m, int k, int32_t luminance,
                 int32_t hueLow) {
  int32_t& P = *ch[p];
  *ch[n1] = 0;
  *ch[n2] = 0;
  if (luminance > 0) {
    const int32_t lost = Add(Mul(kWeight[n1], orig[n1]), Mul(kWeight[n2], orig[n2]));
    P = Add(P, Mul(luminance, lost) / (256 * kWeight[p]));
    if (P < 0) {
      P = 0;
      return;
    }
  }
  if (hueLow > 0) {
    OrvZColorSoftClipHueLow(*ch[k], P, kWeight[k], kWeight[p], Sub(orig[m], orig[k]), Sub(orig[m], orig[p]), hueLow);
  }
}

void ClipNegative(int32_t* ch[3], int32_t luminance, int32_t hueLow) {
  const int32_t orig[3] = {*ch[0], *ch[1], *ch[2]};
  const int pattern = (orig[0] < 0 ? 1 : 0) | (orig[1] < 0 ? 2 : 0) | (orig[2] < 0 ? 4 : 0);
  switch (pattern) {
    case 1:
      OneNegative(ch, orig, 0, 1, 2, luminance, hueLow);
      break;
    case 2:
      OneNegative(ch, orig, 1, 2, 0, luminance, hueLow);
      break;
    case 4:
      OneNegative(ch, orig, 2, 0, 1, luminance, hueLow);
      break;
    case 3:  // B and G
      if (orig[1] < orig[0]) {
        TwoNegative(ch, orig, 0, 1, 2, 1, 0, luminance, hueLow);
      } else {
        TwoNegative(ch, orig, 0, 1, 2, 0, 1, luminance, hueLow);
      }
      break;
    case 5:  // B and R
      if (orig[0] < orig[2]) {
        TwoNegative(ch, orig, 0, 2, 1, 0, 2, luminance, hueLow);
      } else {
        TwoNegative(ch, orig, 0, 2, 1, 2, 0, luminance, hueLow);
      }
      break;
    case 6:  // G and R
      if (orig[1] < orig[2]) {
        TwoNegative(ch, orig, 1, 2, 0, 1, 2, luminance, hueLow);
      } else {
        TwoNegative(ch, orig, 1, 2, 0, 2, 1, luminance, hueLow);
      }
      break;
    case 7:
      *ch[0] = *ch[1] = *ch[2] = 0;
      break;
    default:
      break;
  }
}

// Index of the reference among two clipped channels: the larger, a tie going to G over B, R over B
// and G over R.
int Reference(const int32_t* const ch[3], int i, int j) {
  if (*ch[i] != *ch[j]) {
    return *ch[i] > *ch[j] ? i : j;
  }
  const int lo = i < j ? i : j;
  const int hi = i < j ? j : i;
  if (lo == 0) {
    return hi;  // G or R over B
  }
  return 1;  // G over R
}

void ClipHigh(int32_t* ch[3], int32_t a, int32_t passOver, int32_t hueHigh, int32_t whiten) {
  const bool above[3] = {*ch[0] > a, *ch[1] > a, *ch[2] > a};
  const int count = (above[0] ? 1 : 0) + (above[1] ? 1 : 0) + (above[2] ? 1 : 0);
  if (count == 0) {
    return;
  }
  if (passOver <= 0 && hueHigh <= 0) {
    for (int i = 0; i < 3; ++i) {
      if (above[i]) {
        *ch[i] = a;
      }
    }
    return;
  }
  if (count == 1) {
    const int x = above[0] ? 0 : (above[1] ? 1 : 2);
    int32_t& X = *ch[x];
    int32_t& first = *ch[(x + 1) % 3];
    int32_t& second = *ch[(x + 2) % 3];
    const int32_t d1 = Sub(X, first);
    const int32_t d2 = Sub(X, second);
    const int32_t x0 = X;
    X = a;
    if (passOver > 0) {
      const int32_t e = Mul(Sub(x0, a), passOver) / 256;
      const int32_t h = e / 2;
      const int32_t firstBefore = first;
      first = Add(first, h);
      if (first > a) {
        first = a;
        second = Add(second, Sub(e, Sub(a, firstBefore)));
        if (second > a) {
          Whiten(ch, second, a, whiten);
          return;
        }
      } else {
        const int32_t secondBefore = second;
        second = Add(second, Sub(e, h));
        if (second > a) {
          second = a;
          first = Add(first, Sub(Sub(e, h), Sub(a, secondBefore)));
          if (first > a) {
            Whiten(ch, first, a, whiten);
            return;
          }
        }
      }
    }
    if (hueHigh > 0) {
      OrvZColorSoftClipHueHigh(a, first, second, 1, 1, d1, d2, a, hueHigh);
    }
    return;
  }
  if (count == 2) {
    const int o = !above[0] ? 0 : (!above[1] ? 1 : 2);
    const int i = (o + 1) % 3;
    const int j = (o + 2) % 3;
    const int ref = Reference(ch, i, j);
    const int s = ref == i ? j : i;
    int32_t& O = *ch[o];
    const int32_t d1 = Sub(*ch[ref], *ch[s]);
    const int32_t d2 = Sub(*ch[ref], O);
    const int32_t sum = Add(*ch[i], *ch[j]);
    *ch[i] = a;
    *ch[j] = a;
    if (passOver > 0) {
      O = Add(O, Mul(Sub(sum, Mul(2, a)), passOver) / 256);
      if (O > a) {
        Whiten(ch, O, a, whiten);
        return;
      }
    }
    if (hueHigh > 0) {
      OrvZColorSoftClipHueHigh(a, *ch[s], O, 1, 1, d1, d2, a, hueHigh);
    }
    return;
  }
  int32_t v = a;
  if (passOver > 0 && whiten > 0) {
    const int32_t excess = Sub(Add(Add(*ch[0], *ch[1]), *ch[2]), Mul(3, a));
    v = Add(a, Mul(Mul(excess, passOver) / 256, whiten) / 48);
    if (v > kWhiteLimit) {
      v = kWhiteLimit;
    }
  }
  *ch[0] = *ch[1] = *ch[2] = v;
}

}  // namespace

void OrvZColorSoftClipHueLow(int32_t& p1, int32_t& p2, int32_t w1, int32_t w2, int32_t q1, int32_t q2, int32_t s) {
  const int32_t den = Add(Mul(w1, q1), Mul(w2, q2));
  if (den == 0) {
    return;  // only reachable through wrapped extreme inputs; nothing to restore towards
  }
  const int64_t num = -static_cast<int64_t>(p1) * w2 * q2 + static_cast<int64_t>(p2) * w2 * q1;
  int64_t m = num / den;
  m = m * s / 256;
  const int32_t m32 = static_cast<int32_t>(m);
  const int32_t n1 = Add(p1, m32);
  const int32_t n2 = Sub(p2, Div(Mul(m32, w1), w2));
  const int32_t c1 = ClampLow(n1);
  const int32_t c2 = ClampLow(n2);
  p1 = c1;
  p2 = c2;
  if (c1 != n1 || c2 != n2) {
    const int32_t e1 = Sub(n1, c1);
    const int32_t e2 = Sub(n2, c2);
    if (Abs64(e1) < Abs64(e2)) {
      p1 = ClampLow(Add(n1, Div(Mul(e2, w2), w1)));
    } else {
      p2 = ClampLow(Add(n2, Div(Mul(e1, w1), w2)));
    }
  }
}

void OrvZColorSoftClipHueHigh(int32_t x, int32_t& p1, int32_t& p2, int32_t w1, int32_t w2, int32_t q1, int32_t q2,
                              int32_t maxValue, int32_t s) {
  const int32_t den = Add(Mul(w1, q1), Mul(w2, q2));
  if (den == 0) {
    return;  // only reachable through wrapped extreme inputs
  }
  const int64_t num = static_cast<int64_t>(Sub(x, p1)) * w2 * q2 - static_cast<int64_t>(Sub(x, p2)) * w2 * q1;
  int64_t m = num / den;
  m = m * s / 256;
  const int32_t m32 = static_cast<int32_t>(m);
  const int32_t n1 = Add(p1, m32);
  const int32_t n2 = Sub(p2, Div(Mul(m32, w1), w2));
  const int32_t c1 = ClampRange(n1, maxValue);
  const int32_t c2 = ClampRange(n2, maxValue);
  p1 = c1;
  p2 = c2;
  if (c1 != n1 || c2 != n2) {
    const int32_t e1 = Sub(n1, c1);
    const int32_t e2 = Sub(n2, c2);
    if (Abs64(e1) < Abs64(e2)) {
      p1 = ClampRange(Add(n1, Div(Mul(e2, w2), w1)), maxValue);
    } else {
      p2 = ClampRange(Add(n2, Div(Mul(e1, w1), w2)), maxValue);
    }
  }
}

void OrvZColorSoftClip(int32_t& b, int32_t& g, int32_t& r, int32_t maxValue, int32_t passOver, int32_t hueHigh,
                       int32_t whiten, int32_t luminance, int32_t hueLow) {
  int32_t* ch[3] = {&b, &g, &r};
  ClipNegative(ch, luminance, hueLow);
  ClipHigh(ch, maxValue, passOver, hueHigh, whiten);
}
