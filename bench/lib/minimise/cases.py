"""Formulas for the minimiser's scripts: random tables (the sum of their true
rows), random formulas (the exclusive or of random sums, whose tables are
quick to compute past 16 variables) and parities, written as .zvf files."""
import random

NAMES = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"


def random_table(n, seed):
    """Each row true with chance 1/2: the sum of the true rows."""
    rng = random.Random(seed)
    products = []
    for row in range(1 << n):
        if rng.random() < 0.5:
            products.append("&".join(("!" if (row >> (n - 1 - i)) & 1 else "") + NAMES[i] for i in range(n)))
    return "|".join(products)


def random_formula(n, seed, sums=3, products=40, literals=4):
    """The exclusive or of SUMS random sums of PRODUCTS products."""
    rng = random.Random(seed)

    def one_sum():
        return "|".join("&".join(("!" if rng.random() < 0.5 else "") + NAMES[v] for v in rng.sample(range(n), literals))
                        for _ in range(products))
    return "+".join("(" + one_sum() + ")" for _ in range(sums))


def parity(n):
    return "+".join(NAMES[:n])


def write_zvf(path, formula):
    with open(path, "wb") as out:
        out.write(formula.encode("ascii") + b"\r\n")
