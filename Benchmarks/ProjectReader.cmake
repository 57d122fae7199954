corvane_benchmark(ProjectReader DEPS CorvanePlugin pugixml::pugixml)
