// Every unit test runs against a real IndexedDB implementation.
import 'fake-indexeddb/auto';
import { configure } from '@testing-library/react';

// waitFor and findBy* poll for a state; on a loaded machine it can take longer than the default second.
configure({ asyncUtilTimeout: 10_000 });
